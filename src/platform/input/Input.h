#pragma once

#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

#include <string>

namespace engine {

// Keys the game and the text fields care about. Escape doubles as the phone's back button.
// Paste: the platform's paste gesture (Ctrl+V on a desktop), which a text field fills from the clipboard.
enum class Key { None, Escape, Backspace, Delete, Left, Right, Home, End, Return, Tab, Space, Up, Down, Paste };

// Reads "Escape", "Backspace", "Return" (also "Enter"), ...; None for anything else.
Key KeyFromName(const std::string& name);

// The one pointer (mouse or first finger) and the keyboard, as seen in the current frame.
// Positions are screen pixels from the bottom-left corner, y upwards.
class Input {
public:
    static Vector3 MousePosition();
    // True only in the frame of the press, wherever it lands.
    static bool GetMouseButtonDown(int button = 0);
    static bool GetMouseButton(int button = 0);
    static bool GetMouseButtonUp(int button = 0);
    static bool GetKeyDown(Key key);
    // Text typed during this frame (UTF-8).
    static const std::string& TypedText();
    // Wheel movement of this frame, in notches (positive: away from the player).
    static float WheelDelta();
    // True when this frame's press landed on an interactive UI control (button, field, scroll
    // view); world objects under it are then not pressed.
    static bool PressTakenByUi();
};

}  // namespace engine
