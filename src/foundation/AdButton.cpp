#include "foundation/AdButton.h"

#include "foundation/SceneAds.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"

namespace foundation {

namespace {
// Faded, not hidden: the player still sees what the ad would pay.
constexpr float kGreyedAlpha = 0.4f;
}  // namespace

bool AdButton::Ready() const {
    const SceneAds* ads = SceneAds::Instance();
    return !spent && ads && ads->RewardedReady();
}

void AdButton::OnStart() { Apply(Ready()); }

void AdButton::OnUpdate() { Apply(Ready()); }

void AdButton::Apply(bool ready) {
    // A greyed button still takes the press (the manager then says no ad is loaded); only a
    // spent one is locked.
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
