/*
 * Asks on every update whether an ad can be offered, redraws the button when the answer changes,
 * and sends a press to the ad or to StartWheel, where spent_ lets one start through.
 */
#include "minigames/runs/JackpotButton.h"

#include "foundation/SceneAds.h"
#include "minigames/runs/RunPanels.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiRect.h"

using namespace engine;

bool JackpotButton::AdReady() {
    const foundation::SceneAds* ads = foundation::SceneAds::Instance();
    return ads && ads->RewardedReady() && foundation::AdAllowance::Left(foundation::AdOffer::Jackpot) > 0;
}

void JackpotButton::OnStart() { Apply(AdReady()); }

void JackpotButton::OnUpdate() { Apply(AdReady()); }

void JackpotButton::Press() {
    if (spent_) return;
    if (AdReady()) {
        // Showing the ad does not set spent_, so the button stays usable until StartWheel runs.
        foundation::SceneAds::Instance()->ShowRewardedAdd();
        return;
    }
    StartWheel();
}

void JackpotButton::StartWheel() {
    if (spent_) return;
    spent_ = true;
    if (auto* button = Object().GetComponent<Button>()) button->interactable = false;
    if (spin) spin();
}

void JackpotButton::Apply(bool adReady) {
    // The initial -1 equals neither 0 nor 1, so the first call always goes through.
    if (shown_ == (adReady ? 1 : 0)) return;
    shown_ = adReady ? 1 : 0;
    if (SceneObject* mark = adMark.Get()) mark->SetActive(adReady);
    if (Text* t = label.Get())
        if (UiRect* rect = t->Object().GetComponent<UiRect>())
            rect->Stretch(adReady ? labelInsetWithMark : kLabelEndRoom, kLabelRimRoom, kLabelEndRoom, kLabelRimRoom);
}
