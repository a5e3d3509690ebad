#pragma once

#include <functional>

namespace engine {

// Who calls the frames. On the desktop the program loops until `frame` says to stop, runs
// `done` and returns its exit status. In the browser the page calls `frame` once per animation
// frame and nothing here returns: the game's stack lives on under the page's loop, and when
// `frame` says to stop, `done` runs and then `exit` (the program's own tail: the last save, the
// dump) with its status.
class FrameLoop {
public:
    static int Run(const std::function<bool()>& frame, const std::function<int()>& done);
    // What the browser runs after `done`, since Run never returns there. Unused on the desktop.
    static void AtExit(std::function<void(int status)> exit);
    // True in the browser, whose animation frames set the pace: the loop must not wait itself.
    static bool PacedByBrowser();
};

}  // namespace engine
