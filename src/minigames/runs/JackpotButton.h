#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

#include <functional>

// The game-over panel's jackpot button. While a rewarded ad is ready it offers the ad, and the
// watched ad starts the wheel; while none can be shown (no network, the ads off, one still on its
// way) it is a plain button that starts the wheel at once, so no player is ever denied the
// jackpot. Either way once per run.
class JackpotButton : public engine::Component {
public:
    // --- scene data
    std::function<void()> spin;  // turns the run's wheel
    engine::Ref<engine::SceneObject> adMark;  // shown only while a press would show an ad
    engine::Ref<engine::Text> label;
    float labelInsetWithMark = 0.0f;  // the label's left inset that keeps it clear of the mark

    void OnStart() override;
    void OnUpdate() override;

    // The player's press: the ad when one is ready, the wheel otherwise.
    void Press();
    // The wheel, the first time only: a press with no ad, or a watched ad.
    void StartWheel();

    // A press now shows an ad rather than the wheel: one is ready and today's jackpot ads are
    // not all shown (after them the wheel turns at once, as with no ad).
    static bool AdReady();

private:
    void Apply(bool adReady);

    bool spent_ = false;
    int shown_ = -1;  // what the button shows: -1 not yet, 0 plain, 1 the ad's offer
};
