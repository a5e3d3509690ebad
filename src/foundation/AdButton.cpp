#include "foundation/AdButton.h"

#include "foundation/SceneAds.h"
#include "platform/core/SceneObject.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiBuild.h"
#include "platform/ui/UiRect.h"

#include <algorithm>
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

void AdButton::OnStart() {
    Apply(Ready());
    engine::Ref<AdButton> self(this);
    if (auto* button = Object().GetComponent<engine::Button>())
        button->AddListener([self] {
            AdButton* b = self.Get();
            if (b && !b->spent && AdAllowance::Left(b->Offer()) == 0) b->ShowRefusal();
        });
}

void AdButton::OnUpdate() { Apply(Ready()); }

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
    engine::SceneObject* note = refusal_.Get();
    if (!note) {
        const engine::UiRect* rect = Object().GetComponent<engine::UiRect>();
        const engine::Vector2 size = rect ? rect->sizeDelta : engine::Vector2{300, 100};
        const float width = std::max(size.x, 420.0f);
        // Above the button, on a plate of its own: the room behind it may be any colour.
        engine::SceneObject& plate =
            engine::ui::MakeImage(Object(), "AdsRefused", {0, size.y / 2 + 50}, {width, 90},
                          engine::Resources::LoadSpriteOrPlaceholder("UI/buttonTint"), {0.36f, 0.23f, 0.18f, 0.95f});
        plate.GetComponent<engine::Image>()->raycastTarget = false;
        engine::ui::MakeText(plate, "AdsRefusedText", {0, 0}, {width - 24, 80}, "", 32, engine::Color::White())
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
            if (engine::SceneObject* note = refusal_.Get(); note && (&g->Object() == note || g->Object().Parent() == note))
                continue;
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
