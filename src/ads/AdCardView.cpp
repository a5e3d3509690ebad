/*
 * Copies the service's state onto the card every frame: countdown, note and whether the cross is
 * shown. Without a service or a current ad it leaves the card as it is.
 */
#include "ads/AdCardView.h"

#include "platform/services/HouseAdService.h"

#include <cmath>
#include <string>
#include <vector>

namespace ads {

namespace {

// Sets the key only when it changes: the card refreshes every frame, the text far less often.
void Show(engine::Text* text, const char* key, const std::vector<std::string>& args) {
    if (!text) return;
    if (!*key) {
        if (!text->Key().empty() || !text->text.empty()) text->SetPlain("");
        return;
    }
    if (text->Key() != key || text->Args() != args) text->SetKey(key, args);
}

}  // namespace

void AdCardView::OnUpdate() { Refresh(); }

void AdCardView::Refresh() {
    if (!service) return;
    const auto showing = service->Current();
    if (!showing) return;
    // Rounded up, so 4.2 seconds left reads 5 and 0 appears just when the time is over.
    const int seconds = static_cast<int>(std::ceil(showing->secondsLeft));
    const bool rewarded = showing->kind == engine::Ad::Kind::Rewarded;
    const std::vector<std::string> left{std::to_string(seconds)};
    const char* line = "";
    const char* small = "";
    if (rewarded) {
        line = seconds > 0 ? "ads.card.rewardin" : "ads.card.rewardearned";
        small = seconds > 0 ? "ads.card.rewardlost" : "ads.card.collect";
    } else if (seconds > 0) {
        line = "ads.card.closein";
    }
    // At zero the line has no number in it, so no argument is passed.
    Show(countdown.Get(), line, seconds > 0 ? left : std::vector<std::string>{});
    Show(note.Get(), small, {});
    if (engine::SceneObject* close = closeButton.Get()) close->SetActive(showing->closable);
}

void AdCardView::OnRemove() {
    // Cleared before the call, so nothing CloseShown sets off can reach the service through this
    // view.
    engine::HouseAdService* s = service;
    service = nullptr;
    if (s) s->CloseShown(true);
}

}  // namespace ads
