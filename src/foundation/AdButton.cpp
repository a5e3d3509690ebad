#include "foundation/AdButton.h"

#include "foundation/SceneAds.h"
#include "platform/core/SceneObject.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiBuild.h"

#include <string>

namespace foundation {

namespace {
// Faded, not hidden: the player still sees what the ad would pay.
constexpr float kGreyedAlpha = 0.4f;
}  // namespace

AdOffer AdButton::Offer() const {
    if (offer) return *offer;
    const SceneAds* ads = SceneAds::Instance();
    return ads ? ads->OfferKind() : AdOffer::Coins;
}

bool AdButton::Ready() const {
    const SceneAds* ads = SceneAds::Instance();
    return !spent && ads && ads->RewardedReady() && AdAllowance::Left(Offer()) > 0;
}

void AdButton::OnStart() { Apply(Ready()); }

void AdButton::OnUpdate() {
    if (const SceneAds* ads = SceneAds::Instance(); ads && ads->refusals != seenRefusals_) {
        if (seenRefusals_ >= 0 && ads->refusedOffer == Offer()) ShowRefusal();
        seenRefusals_ = ads->refusals;
    }
    Apply(Ready());
}

void AdButton::ShowLeft(int count) {
    engine::Text* t = left.Get();
    if (!t || count == shownLeft_) return;
    shownLeft_ = count;
    if (count == 0)
        t->SetKey("ads.left.none");
    else
        t->SetKey("ads.left", {std::to_string(count)});
}

void AdButton::ShowRefusal() {
    // One note for the scene, however many buttons of the refused kind it has.
    engine::SceneObject* note = refusal_.Get();
    if (!note) {
        // Mid-screen on the button's canvas, on a plate of its own: wherever the button sits it is
        // read whole, and the room behind it may be any colour.
        engine::SceneObject* root = &Object();
        while (root->Parent()) root = root->Parent();
        engine::SceneObject& plate =
            engine::ui::MakeImage(*root, "AdsRefused", {0, 0}, {820, 120},
                                  engine::Resources::LoadSpriteOrPlaceholder("UI/buttonTint"), {0.36f, 0.23f, 0.18f, 0.95f});
        plate.GetComponent<engine::Image>()->raycastTarget = false;
        engine::ui::MakeText(plate, "AdsRefusedText", {0, 0}, {780, 100}, "", 40, engine::Color::White())
            .GetComponent<engine::Text>()
            ->SetKey("ads.refused");
        refusal_ = &plate;
        note = &plate;
    }
    note->SetActive(true);
    StopAllRoutines();
    StartRoutine(HideRefusal());
}

// Real seconds: a game over stops game time, and the note must still go.
engine::Routine AdButton::HideRefusal() {
    co_await engine::WaitUnscaled(kRefusalSeconds);
    if (engine::SceneObject* note = refusal_.Get()) note->SetActive(false);
}

void AdButton::Apply(bool ready) {
    ShowLeft(AdAllowance::Left(Offer()));
    // A greyed button still takes the press (the manager then says no ad is loaded, or none is
    // left today); only a spent one is locked.
    if (auto* button = Object().GetComponent<engine::Button>()) button->interactable = !spent;
    if (shown_ == (ready ? 1 : 0)) return;
    if (!ready) {
        graphics_.clear();
        alphas_.clear();
        for (engine::Graphic* g : Object().GetComponentsInChildren<engine::Graphic>(true)) {
            graphics_.emplace_back(g);
            alphas_.push_back(g->color.a);
            g->color.a *= kGreyedAlpha;
        }
    } else if (shown_ == 0) {
        for (std::size_t i = 0; i < graphics_.size(); ++i)
            if (engine::Graphic* g = graphics_[i].Get()) g->color.a = alphas_[i];
    }
    shown_ = ready ? 1 : 0;
}

}  // namespace foundation
