#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/resources/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <functional>
#include <string>
#include <vector>

namespace home {

// The panel behind the gear: the sound, the music, the language, the text size, the pet's file
// (export and import), and the version to quote when asking for help. A choice applies the moment it is made. The sound is the very mute the mute button
// switches, so the two always agree and the save keeps one value for both.
class SettingsPanel : public engine::Component {
public:
    // One button of a row of choices, and the setting it stands for.
    struct Choice {
        std::string value;
        engine::Ref<engine::Image> button;
    };

    // Scene data.
    engine::Ref<engine::SceneObject> panel;
    engine::Ref<engine::Text> soundLabel;
    engine::Ref<engine::Text> musicLabel;
    engine::Ref<engine::Image> muteIcon;
    std::vector<Choice> languages;        // "system", then the codes
    engine::Ref<engine::Text> systemLabel;  // names what "system" comes to on this device
    std::vector<Choice> textSizes;        // "normal", "large"
    engine::SpritePtr chosenSprite;
    engine::SpritePtr otherSprite;
    engine::Ref<engine::SceneObject> signOutButton;  // shown only to a signed-in player
    engine::Ref<engine::SceneObject> signOutConfirm;  // "Sign out?", its yes and its no
    engine::Ref<engine::SceneObject> saveFilePanel;   // export and import
    engine::Ref<engine::Text> saveFileMessage;        // where the file went, or why nothing changed

    void OnStart() override { Refresh(); }

    void Open();
    void Close();
    void ToggleSound();
    void ToggleMusic();
    void ChooseLanguage(const std::string& setting);
    void ChooseTextSize(const std::string& size);
    // Signing out asks first: a press shows the confirm panel, and only its yes signs out.
    void AskSignOut();
    void SignOut();
    void CancelSignOut();
    // The pet's file, through the platform's exchange (a fixed file on the desktop). An import
    // that is accepted replaces the save between two loads of the home scene, once the scene's
    // own last saves are made, so nothing of the pet it replaces is written over it.
    void OpenSaveFile();
    void CloseSaveFile();
    void ExportSave();
    void ImportSave();

    static std::string SoundKey();
    static std::string MusicKey();
    static const char* MuteSprite();

private:
    void Refresh();
    void Mark(const std::vector<Choice>& row, const std::string& chosen);
    void Say(const std::string& key, std::initializer_list<std::string> args = {});
};

}  // namespace home
