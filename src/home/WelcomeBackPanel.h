#pragma once

#include "pet/Absence.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/resources/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <array>
#include <string>
#include <vector>

namespace home {

// The card that greets a player back after a while: how long the game was closed, each need
// before and after (its icon and numbers), and the need to see to first with an item that helps.
// It reads what Stats applied at this launch, so its numbers are the decay itself. The card
// covers no button and not the turtle; any tap closes it, and a tap beside it also does what it
// would have done without the card. It shows once, at the launch's home scene.
class WelcomeBackPanel : public engine::Component {
public:
    // Scene data.
    engine::Ref<engine::SceneObject> panel;
    engine::Ref<engine::Text> away;
    std::array<engine::Ref<engine::Text>, pet::kNeedCount> changes;
    engine::Ref<engine::Image> careIcon;
    engine::Ref<engine::Text> careText;
    engine::Ref<engine::SceneObject> itemRow;  // hidden when no item helps
    engine::Ref<engine::Image> itemImage;
    engine::Ref<engine::Text> itemName;
    std::array<engine::SpritePtr, pet::kNeedCount> needIcons;

    void OnUpdate() override;

    void Show(const pet::Absence& absence);
    void Close();
    bool Shown() const;

    // "50 → 40 (−10)": whole points, the change as the difference of the two shown.
    static std::string Change(float before, float after);
    // The key and arguments of "You were away for 2 h 5 min".
    struct Phrase {
        std::string key;
        std::vector<std::string> args;
    };
    static Phrase AwayFor(float seconds);

private:
    bool checked_ = false;
    int shownFrames_ = 0;
};

}  // namespace home
