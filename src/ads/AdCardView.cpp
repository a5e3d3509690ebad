#include "ads/AdCardView.h"

#include "platform/services/HouseAdService.h"

#include <cmath>
#include <string>

namespace ads {

void AdCardView::OnUpdate() { Refresh(); }

void AdCardView::Refresh() {
    if (!service) return;
    const auto showing = service->Current();
    if (!showing) return;
    const int seconds = static_cast<int>(std::ceil(showing->secondsLeft));
    const bool rewarded = showing->kind == engine::Ad::Kind::Rewarded;
    std::string line;
    std::string small;
    if (rewarded) {
        line = seconds > 0 ? "Reward in " + std::to_string(seconds) : "Reward earned!";
        small = seconds > 0 ? "Closing now gives no reward" : "Close the ad to collect it";
    } else {
        line = seconds > 0 ? "You can close this in " + std::to_string(seconds) : "";
    }
    if (engine::Text* t = countdown.Get()) t->text = line;
    if (engine::Text* t = note.Get()) t->text = small;
    if (engine::SceneObject* close = closeButton.Get()) close->SetActive(showing->closable);
}

void AdCardView::OnRemove() {
    engine::HouseAdService* s = service;
    service = nullptr;
    if (s) s->CloseShown(true);
}

}  // namespace ads
