#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"

#include <vector>

namespace engine {
class Graphic;
}

namespace foundation {

// Keeps an ad button honest: it looks greyed while the scene has no rewarded ad ready to show.
// `spent` locks it for good (a jackpot already won this run).
class AdButton : public engine::Component {
public:
    bool spent = false;

    void OnStart() override;
    void OnUpdate() override;

    bool Ready() const;

private:
    void Apply(bool ready);

    std::vector<engine::Ref<engine::Graphic>> graphics_;
    std::vector<float> alphas_;  // each graphic's own alpha, kept while greyed
    int shown_ = -1;  // what the graphics show: -1 not yet, 0 greyed, 1 ready
};

}  // namespace foundation
