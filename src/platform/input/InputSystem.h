#pragma once

#include "platform/core/Subsystem.h"
#include "platform/core/Vector2.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"

#include <functional>

#include <deque>
#include <string>
#include <vector>

namespace engine {

// Turns queued device events into the per-frame state that Input reads. The runtime queues SDL's
// mouse, touch and keyboard events here; input files and tests queue the same events directly.
// A press and a release that arrive within one frame are spread over two frames, so that every
// press is seen as pressed, held and released.
class InputSystem final : public Subsystem {
public:
    InputSystem();
    ~InputSystem() override;

    void QueuePointerDown(Vector2 screen);
    void QueuePointerMove(Vector2 screen);
    void QueuePointerUp(Vector2 screen);
    void QueueText(std::string utf8);
    void QueueKey(Key key);
    void QueueWheel(float notches);
    // A click on the active UI object of that name, made by the UI in this frame's input phase
    // (input files click by name). `line` names the input-file line for the log.
    void QueueClick(std::string objectName, int line = 0);
    struct NamedClick {
        std::string name;
        int line = 0;
    };
    // This frame's named clicks; the UI system takes them.
    std::vector<NamedClick> TakeClicks();

    void ProcessInput() override;

    // Marks this frame's press as taken by a UI control (the UI system calls it).
    static void SetPressTakenByUi(bool taken);

    // Hands every event as it takes effect in a frame (not as it was queued: a second press of
    // one frame waits for the next) to `watcher`, as an input-file action with its point in
    // reference pixels and no time: what a recording must write to play the same frames again.
    // An empty function stops it.
    static void Watch(std::function<void(const InputAction&)> watcher);

private:
    enum class Kind { Down, Move, Up, Text, Key, Wheel };
    struct Event {
        Kind kind;
        Vector2 position;
        std::string text;
        Key key = Key::None;
        float wheel = 0.0f;
    };
    std::deque<Event> queue_;
    std::vector<NamedClick> pendingClicks_;
    std::vector<NamedClick> frameClicks_;
};

}  // namespace engine
