#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <cstdint>

namespace wardrobe {

class TurtleEditorManager;

// The wardrobe's free gift: one random wearable a day by the game's clock, the ad's gift being the
// way to more. While today's gift is taken the button is faded and `countdown` says how long until
// the next one, which comes at the next local midnight.
class DailyGift : public engine::Component {
public:
    // --- scene data
    engine::Ref<TurtleEditorManager> editor;
    engine::Ref<engine::Image> picture;             // the button's own, faded while waiting
    engine::Ref<engine::SceneObject> countdownPlate;  // shown while waiting
    engine::Ref<engine::Text> countdown;

    void OnStart() override;
    void OnUpdate() override;

    // The player's press: today's gift, or nothing but the time to wait.
    void Press();

    // Local calendar days since 0001-01-01, by the game's clock.
    static std::int64_t Today();
    static bool Ready();
    // Whole seconds until the next gift may be taken, rounded up; 0 when one is ready.
    static std::int64_t SecondsToNext();
    // "h:mm:ss", hours unbounded.
    static std::string FormatWait(std::int64_t seconds);

private:
    void Refresh();

    std::int64_t shownSeconds_ = -1;  // what `countdown` says, so idle frames format nothing
    float pictureAlpha_ = 1.0f;
};

}  // namespace wardrobe
