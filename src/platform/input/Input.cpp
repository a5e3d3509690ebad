/*
 * Turns queued pointer, key, text and wheel events into the per-frame state that Input's static
 * getters read. The Queue functions only append; ProcessInput clears the one-frame fields, then
 * applies the queue in order until it is empty or a second button change comes up. Named clicks
 * travel through lists of their own and are fetched with TakeClicks. A watcher, when set, is told
 * of clicks and applied events in reference pixels.
 */
#include "platform/input/InputSystem.h"

#include "platform/core/StaticState.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

struct InputState {
    Vector2 position;
    bool down = false;
    bool held = false;
    bool up = false;
    bool takenByUi = false;
    float wheel = 0.0f;
    std::string text;
    // Indexed by the Key value: its 14 values fit the 16 slots, and a larger enum needs a larger
    // array.
    std::array<bool, 16> keys{};
};

// A function-local static is built on first use, so it does not depend on the order in which files
// initialise their statics.
InputState& S() {
    static InputState s;
    return s;
}

const bool registered = StaticState::OnReset([] { S() = InputState{}; });

}  // namespace

Key KeyFromName(const std::string& name) {
    std::string n = name;
    // tolower takes values in the unsigned char range, and a plain char from a UTF-8 name may be
    // negative.
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (n == "escape" || n == "esc" || n == "back") return Key::Escape;
    if (n == "backspace") return Key::Backspace;
    if (n == "delete") return Key::Delete;
    if (n == "left") return Key::Left;
    if (n == "right") return Key::Right;
    if (n == "home") return Key::Home;
    if (n == "end") return Key::End;
    if (n == "return" || n == "enter") return Key::Return;
    if (n == "tab") return Key::Tab;
    if (n == "space") return Key::Space;
    if (n == "up") return Key::Up;
    if (n == "down") return Key::Down;
    if (n == "paste") return Key::Paste;
    return Key::None;
}

Vector3 Input::MousePosition() { return {S().position.x, S().position.y, 0.0f}; }
// Button 0 is the only one tracked; any other index reads as not pressed.
bool Input::GetMouseButtonDown(int button) { return button == 0 && S().down; }
bool Input::GetMouseButton(int button) { return button == 0 && S().held; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().up; }
bool Input::GetKeyDown(Key key) { return S().keys[static_cast<std::size_t>(key)]; }
const std::string& Input::TypedText() { return S().text; }
float Input::WheelDelta() { return S().wheel; }
bool Input::PressTakenByUi() { return S().takenByUi; }

InputSystem::InputSystem() { (void)registered; }
InputSystem::~InputSystem() = default;

void InputSystem::SetPressTakenByUi(bool taken) { S().takenByUi = taken; }

void InputSystem::QueuePointerDown(Vector2 screen) { queue_.push_back({Kind::Down, screen, {}}); }
void InputSystem::QueuePointerMove(Vector2 screen) { queue_.push_back({Kind::Move, screen, {}}); }
void InputSystem::QueuePointerUp(Vector2 screen) { queue_.push_back({Kind::Up, screen, {}}); }
void InputSystem::QueueText(std::string utf8) { queue_.push_back({Kind::Text, {}, std::move(utf8)}); }
void InputSystem::QueueKey(Key key) { queue_.push_back({Kind::Key, {}, {}, key}); }
void InputSystem::QueueWheel(float notches) { queue_.push_back({Kind::Wheel, {}, {}, Key::None, notches}); }

void InputSystem::QueueClick(std::string objectName, int line) { pendingClicks_.push_back({std::move(objectName), line}); }

// The swap leaves frameClicks_ empty, so a second call in the same frame returns nothing.
std::vector<InputSystem::NamedClick> InputSystem::TakeClicks() {
    std::vector<NamedClick> out;
    out.swap(frameClicks_);
    return out;
}

namespace {

std::function<void(const InputAction&)>& Watcher() {
    static std::function<void(const InputAction&)> w;
    return w;
}

const bool kWatcherResets = StaticState::OnReset([] { Watcher() = nullptr; });

// Kinds without a position pass {}, so their from and to hold a converted (0, 0) that carries no
// meaning.
void Tell(InputAction::Kind kind, Vector2 screen, std::string text = {}, Key key = Key::None) {
    if (!Watcher()) return;
    InputAction a;
    a.kind = kind;
    a.from = a.to = InputPlayer::ScreenToReference(screen);
    a.text = std::move(text);
    a.key = key;
    Watcher()(a);
}

}  // namespace

void InputSystem::Watch(std::function<void(const InputAction&)> watcher) { Watcher() = std::move(watcher); }

void InputSystem::ProcessInput() {
    (void)kWatcherResets;
    // Clicks queued since the last call become this frame's; those the last frame left untaken are
    // dropped by the clear.
    frameClicks_.swap(pendingClicks_);
    pendingClicks_.clear();
    for (const NamedClick& c : frameClicks_) Tell(InputAction::Kind::Click, {}, c.name);
    InputState& s = S();
    s.down = false;
    s.up = false;
    s.wheel = 0.0f;
    s.text.clear();
    s.keys.fill(false);
    // Tests held as the last frame left it, so the claim lasts through the frame of the release
    // and ends at the start of the next.
    if (!s.held) s.takenByUi = false;
    // A Down and an Up queued together show as down in one frame and up in the next, so code that
    // polls once a frame sees both. Events behind the waiting one wait too, which keeps their
    // order.
    bool buttonChanged = false;
    while (!queue_.empty()) {
        Event& e = queue_.front();
        if (e.kind == Kind::Down || e.kind == Kind::Up) {
            // A second change of the button waits for the next frame.
            if (buttonChanged) break;
            if (e.kind == Kind::Down && s.held) {  // a lost release: end the old press first
                Tell(InputAction::Kind::Up, s.position);
                s.held = false;
                s.up = true;
                buttonChanged = true;
                // The Down stays queued: the next pass finds buttonChanged set and stops, so the
                // new press opens the next frame.
                continue;
            }
            if (e.kind == Kind::Up && !s.held) {  // a release without a press
                // Not counted as a button change, so a press queued behind it can still land in
                // this frame.
                queue_.pop_front();
                continue;
            }
            s.position = e.position;
            Tell(e.kind == Kind::Down ? InputAction::Kind::Down : InputAction::Kind::Up, e.position);
            s.down = e.kind == Kind::Down;
            s.up = e.kind == Kind::Up;
            s.held = e.kind == Kind::Down;
            if (s.down) s.takenByUi = false;
            buttonChanged = true;
        } else if (e.kind == Kind::Move) {
            s.position = e.position;
            Tell(InputAction::Kind::Move, e.position);
        } else if (e.kind == Kind::Text) {
            s.text += e.text;
            Tell(InputAction::Kind::Type, {}, e.text);
        } else if (e.kind == Kind::Key) {
            s.keys[static_cast<std::size_t>(e.key)] = true;
            Tell(InputAction::Kind::Key, {}, {}, e.key);
        } else {
            // Notches add up over the frame, and the watcher is not told of them.
            s.wheel += e.wheel;
        }
        // Popped last, because e refers to the front element until here.
        queue_.pop_front();
    }
}

}  // namespace engine
