#include "ads/AdCard.h"

#include "ads/AdCardView.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/Screen.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/BackKey.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiBuild.h"

#include <string>

namespace ads {

using namespace engine;

namespace {

constexpr Color kInk{0.357f, 0.231f, 0.180f, 1.0f};  // the outline brown
// Above every scene's own canvases.
constexpr int kCardSortOrder = 1000;

}  // namespace

// Any number other than 0 and 1 gets the last headline, so the result is never null.
const char* AdCard::HeadlineKey(int card) {
    switch (card) {
        case 0: return "ads.card.headline.jumpup";
        case 1: return "ads.card.headline.wardrobe";
        default: return "ads.card.headline.foodcatch";
    }
}

void AdCard::Open(HouseAdService& service) {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return;
    Close();
    const auto showing = service.Current();
    const int card = showing ? showing->card : 0;

    SceneObject& canvas = ui::MakeCanvas(*engine, "AdCard", kCardSortOrder);
    // The card is laid out upright; on a screen turned sideways (the skate runner's) it is sized
    // by the height, so its close and its countdown stay on the screen.
    if (Screen::Width() > Screen::Height()) canvas.GetComponent<Canvas>()->matchWidthOrHeight = 1.0f;
    // The shade takes every tap, so nothing under the card is pressed while it shows.
    SceneObject& shade = ui::MakeImage(canvas, "AdShade", {0, 0}, {0, 0}, nullptr, {0.05f, 0.08f, 0.12f, 0.88f});
    shade.GetComponent<UiRect>()->anchorMin = {0, 0};
    shade.GetComponent<UiRect>()->anchorMax = {1, 1};
    shade.AddComponent<Button>();

    SceneObject& picture = ui::MakeImage(canvas, "AdPicture", {0, 60}, {900, 1400},
                                         Resources::LoadSpriteOrPlaceholder("Ads/card" + std::to_string(card)));
    picture.GetComponent<Image>()->raycastTarget = false;
    ui::Localize(ui::MakeText(canvas, "AdHeadline", {0, 620}, {820, 150}, "", 60, kInk), HeadlineKey(card));
    SceneObject& countdown = ui::MakeText(canvas, "AdCountdown", {0, -480}, {820, 90}, "", 56, kInk);
    SceneObject& note = ui::MakeText(canvas, "AdNote", {0, -570}, {820, 70}, "", 38, kInk);
    ui::Localize(ui::MakeText(canvas, "AdLabel", {-350, 790}, {200, 60}, "", 40, Color::White()), "ads.card.label");
    SceneObject& close = ui::MakeButton(canvas, "AdClose", {380, 790}, {140, 140}, "",
                                        Resources::LoadSpriteOrPlaceholder("UI/close"));
    HouseAdService* svc = &service;
    close.GetComponent<Button>()->AddSceneListener([svc] { svc->CloseShown(); });
    // The back key belongs to the card too: it closes the ad as the cross does, never the scene under it.
    canvas.AddComponent<BackKey>()->onBack = [svc] { svc->CloseShown(); };

    auto* view = canvas.AddComponent<AdCardView>();
    view->service = &service;
    view->countdown = countdown.GetComponent<Text>();
    view->note = note.GetComponent<Text>();
    view->closeButton = &close;
    view->Refresh();

    canvas_ = &canvas;
    timeScale_ = Time::TimeScale();
    Time::SetTimeScale(0.0f);
    open_ = true;
}

void AdCard::Close() {
    if (!open_) return;
    // Cleared first, so a call that comes back here during the teardown does nothing.
    open_ = false;
    if (!Engine::CurrentOrNull()) return;
    Time::SetTimeScale(timeScale_);
    SceneObject* canvas = canvas_.Get();
    canvas_.Reset();
    if (canvas && !canvas->IsRemoved()) {
        // Detached before Destroy, or the view's OnRemove would report the close to the service
        // again.
        if (auto* view = canvas->GetComponent<AdCardView>()) view->service = nullptr;
        Engine::Current().Destroy(canvas);
    }
}

}  // namespace ads
