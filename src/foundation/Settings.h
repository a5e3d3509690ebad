#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/runtime/Application.h"

#include <string>
#include <string_view>

namespace foundation {

// The player's choices that outlive a launch: the mute (also the mute button's target), the
// music, the language, the text size. Each applies the moment it is made and is written to the
// save at once, so a crash keeps it; the application reads the mute, the language and the text
// size back at the next launch (through AtLaunch), and the scene with music starts it as the save says. The mute
// silences the music with every other sound; the music switched off leaves the sounds alone.
class Settings : public engine::Component {
public:
    // Scene data: the looping source of the scene's tune, if it has one.
    engine::Ref<engine::AudioSource> music;

    void OnStart() override;

    void ToggleMute();

    // What the application applies at launch, as the save holds it, and where it hands the mute
    // back: main() installs these as the application's settings keeper.
    static engine::LaunchSettings AtLaunch();
    static void KeepMute(bool muted);

    static bool MusicOn();
    void SetMusic(bool on);

    // "system" (the platform's preferred locales, the default) or a language code ("en", "pl").
    static std::string Language();
    static void SetLanguage(std::string_view setting);
    // The language "system" stands for on this device.
    static std::string SystemLanguage();

    // "normal" (the default) or "large".
    static std::string TextSize();
    static void SetTextSize(std::string_view size);
};

}  // namespace foundation
