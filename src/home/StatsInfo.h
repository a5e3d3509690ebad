#pragma once

#include "foundation/StaticInstance.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/Image.h"

#include <vector>

namespace home {

// One info pop-up per need (0 hunger, 1 health, 2 happy, 3 energy). One shows at a time,
// breathes with the game clock and hides itself after 10 seconds.
class StatsInfo : public foundation::StaticInstance<StatsInfo> {
public:
    std::vector<engine::Ref<engine::Image>> statInfo;
    float time = 0.0f;
    bool alreadyActive = false;

    void ShowInfo(int statID);
    engine::Routine AnimateInfo(int statID);
    void HideInfo(int statID);

    // The breathing size at game time `t`: from 0 up to 1.55 and back every 3.1 seconds.
    static float PulseAt(double t);

private:
    engine::Image* Popup(int statID) const;
};

}  // namespace home
