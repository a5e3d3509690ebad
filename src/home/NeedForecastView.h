#pragma once

#include "pet/NeedDecay.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

#include <array>

namespace home {

// The level panel's forecast: for each need the local time it drops below the mark where it
// shows, if the game stays closed from now, and a line on the coming quiet hours. Worked out
// anew whenever the panel opens, from the needs as they stand and the clock.
class NeedForecastView : public engine::Component {
public:
    // Scene data: one line a need, in the bars' order, beside its icon.
    std::array<engine::Ref<engine::Text>, pet::kNeedCount> lines;
    engine::Ref<engine::Text> night;

    void Show();
};

}  // namespace home
