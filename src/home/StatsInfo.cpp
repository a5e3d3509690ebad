/*
 * Shows a need's pop-up, makes it swell and shrink, and hides it when its time is up. ShowInfo
 * starts the AnimateInfo routine, which adds up physics steps in time and calls HideInfo once past
 * 10 seconds; alreadyActive tells callers that a pop-up is showing.
 */
#include "home/StatsInfo.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiRect.h"

#include <algorithm>
#include <cmath>

namespace home {

engine::Image* StatsInfo::Popup(int statID) const {
    if (statID < 0 || static_cast<std::size_t>(statID) >= statInfo.size()) return nullptr;
    return statInfo[static_cast<std::size_t>(statID)].Get();
}

// A triangle wave: r is the time within the current period, and the size drops with its distance
// from the middle. At t = 5, r is 1.9, which is 0.35 from 1.55, so the size is 1.2.
float StatsInfo::PulseAt(double t) {
    constexpr float kPeriod = 3.1f;
    constexpr float kHalf = 1.55f;
    const float time = static_cast<float>(t);
    const float r = std::clamp(time - std::floor(time / kPeriod) * kPeriod, 0.0f, kPeriod);
    return kHalf - std::fabs(r - kHalf);
}

// Call this while alreadyActive is false: a second routine would advance the same time and cut the
// showing short.
void StatsInfo::ShowInfo(int statID) {
    if (engine::Image* popup = Popup(statID)) popup->Object().SetActive(true);
    StartRoutine(AnimateInfo(statID));
    alreadyActive = true;
}

engine::Routine StatsInfo::AnimateInfo(int statID) {
    while (true) {
        co_await engine::AfterPhysicsStep();
        if (engine::Image* popup = Popup(statID))
            if (auto* rect = popup->Object().GetComponent<engine::UiRect>()) {
                // The size follows the game clock, not time, so a pop-up can open at any point of
                // the swing.
                const float p = PulseAt(GetEngine().GameTime());
                rect->localScale = {p, p, 0.0f};
            }
        time += engine::Engine::kFixedDeltaTime;
        if (time > 10.0f) {
            HideInfo(statID);
            time = 0.0f;
            co_return;
        }
    }
}

void StatsInfo::HideInfo(int statID) {
    if (engine::Image* popup = Popup(statID)) popup->Object().SetActive(false);
    StopAllRoutines();
    alreadyActive = false;
}

}  // namespace home
