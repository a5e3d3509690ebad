#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>

namespace home {

// The panel behind the gear: the sound, and the version to quote when asking for help. A choice
// applies the moment it is made. The sound is the very mute the mute button switches, so the
// two always agree and the save keeps one value for both.
class SettingsPanel : public engine::Component {
public:
    // Scene data.
    engine::Ref<engine::SceneObject> panel;
    engine::Ref<engine::Text> soundLabel;
    engine::Ref<engine::Image> muteIcon;

    void Open();
    void Close();
    void ToggleSound();

    static std::string SoundLabel();
    static const char* MuteSprite();

private:
    void Refresh();
};

}  // namespace home
