#pragma once

#include "platform/core/Vector2.h"
#include "platform/input/Input.h"

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class InputSystem;

// One line of an input file: what a player does at a moment (seconds from the start of the run).
// Points are canvas reference pixels (1080 x 1920 portrait) from the top-left corner, as on a
// screenshot.
struct InputAction {
    enum class Kind { Tap, Drag, Click, Type, Key, Down, Move, Up };
    Kind kind = Kind::Tap;
    double at = 0.0;
    Vector2 from{};
    Vector2 to{};
    double seconds = 0.0;  // a drag's duration
    std::string text;      // the object's name, or the text typed
    Key key = Key::None;
    int line = 0;
};

struct InputScriptParse {
    std::vector<InputAction> actions;  // in time order (ties keep file order)
    std::vector<std::string> errors;   // "line 3: ..." for every bad line
};

// What an input file may hold: far more than any recorded run needs, and a bound on what a file
// that never ends (/dev/zero) or a line without an end can make the program hold.
constexpr std::size_t kMaxInputFileBytes = 8u << 20;  // 8 MiB
constexpr std::size_t kMaxInputLineBytes = 64u << 10;  // 64 KiB
// The latest moment (and the longest drag) a line may name, in seconds (about 31 years), and how
// far from the screen a point may lie, in reference pixels: past them a number is a typo, and the
// run's length would no longer fit its frame count.
constexpr double kMaxInputSeconds = 1e9;
constexpr double kMaxInputPixels = 1e6;

// Reads a whole input file into `text`, but never more than kMaxInputFileBytes: false for a
// larger one (then `text` holds only what was read up to the cap).
bool ReadInputText(std::istream& in, std::string& text);

// Reads an input file's text: one action a line,
//   at 1.5 tap 540 1200
//   at 2 drag 540 1500 540 800 0.5     (from, to, seconds)
//   at 3 click NAME                    (the active UI object of that name, blanks and all)
//   at 4 type TEXT                     (the rest of the line, exactly)
//   at 5 key Escape
//   at 6 down 540 1200                 (the pointer pressed, moved and released on its own lines,
//   at 6.1 move 600 1200                so a recorded gesture plays back as it was made)
//   at 6.2 up 600 1200
// Blank lines and lines starting with "#" are skipped; a line longer than kMaxInputLineBytes is
// refused.
InputScriptParse ParseInputScript(std::string_view text);

// The name an input file gives `key` ("Escape", "Space", ...); empty for Key::None.
std::string KeyName(Key key);

// Writes actions in the language ParseInputScript reads, one line each, in the order given:
// times and points in the shortest form that reads back to the same number, so a recording
// plays back exactly. Drags are written whole; a typed text with a line break in it, which no
// line can hold, is left out (the platform's text events carry none).
std::string WriteInputScript(const std::vector<InputAction>& actions);

// Plays parsed actions into an InputSystem, frame by frame.
class InputPlayer {
public:
    explicit InputPlayer(std::vector<InputAction> actions) : actions_(std::move(actions)) {}
    // Queues what happens up to `time` (the time the coming frame ends at).
    void Advance(double time, InputSystem& input);
    bool Done() const { return next_ >= actions_.size() && drags_.empty(); }
    // Adds an action while playing, as a player who decides as they go would make it; it plays
    // in time order with the rest, and at the next Advance if its time has already passed.
    void Add(InputAction action);
    // The moment the last action ends.
    double EndTime() const;

    // Canvas reference pixels (top-left origin) to screen pixels (bottom-left origin).
    static Vector2 ReferenceToScreen(Vector2 reference);
    // And back, for what a player did on the screen to be written as an input file says it.
    static Vector2 ScreenToReference(Vector2 screen);

private:
    struct ActiveDrag {
        InputAction action;
        bool atEnd = false;
    };
    std::vector<InputAction> actions_;
    std::size_t next_ = 0;
    std::vector<ActiveDrag> drags_;
};

}  // namespace engine
