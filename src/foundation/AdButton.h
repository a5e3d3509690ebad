#pragma once

#include "foundation/AdAllowance.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

#include <optional>
#include <vector>

namespace engine {
class Graphic;
}

namespace foundation {

// Keeps an ad button honest: it looks greyed while the scene has no rewarded ad ready to show,
// or today's ads of its kind are all shown, and says how many are left today. `spent` locks it
// for good (a jackpot already won this run).
class AdButton : public engine::Component {
public:
    bool spent = false;
    // --- scene data: the kind of offer (unset: the scene's own), and where "3 left today" shows
    std::optional<AdOffer> offer;
    engine::Ref<engine::Text> left;

    void OnStart() override;
    void OnUpdate() override;

    bool Ready() const;
    AdOffer Offer() const;
    // A press of its kind refused, none being left today: a note mid-screen says so for a few
    // seconds.
    void ShowRefusal();

    static constexpr float kRefusalSeconds = 2.5f;

private:
    void Apply(bool ready);
    void ShowLeft(int count);
    engine::Routine HideRefusal();

    std::vector<engine::Ref<engine::Graphic>> graphics_;
    std::vector<float> alphas_;  // each graphic's own alpha, kept while greyed
    int shown_ = -1;  // what the graphics show: -1 not yet, 0 greyed, 1 ready
    int shownLeft_ = -1;
    int seenRefusals_ = -1;
    inline static engine::Ref<engine::SceneObject> refusal_;
};

}  // namespace foundation
