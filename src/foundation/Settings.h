#pragma once

#include "platform/core/Component.h"

#include <string>
#include <string_view>

namespace foundation {

// The player's choices that outlive a launch: the mute (also the mute button's target), the
// language, the text size. Each applies the moment it is made and is written to the save at once, so a crash
// keeps it; the application reads them back at the next launch.
class Settings : public engine::Component {
public:
    void ToggleMute();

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
