/*
 * Holds one program-wide record of screen size, orientation and target frame rate, which the
 * static methods read and write. A reset hook puts the defaults back. Nothing here touches a
 * window: an orientation request is only stored and counted.
 */
#include "platform/render/Screen.h"

#include "platform/core/StaticState.h"

namespace engine {
namespace {

struct ScreenState {
    int width = 1080;
    int height = 1920;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    unsigned orientationVersion = 0;
    int targetFps = 60;
};

ScreenState& S() {
    static ScreenState s;
    return s;
}

// Every test starts with the headless portrait screen.
const bool registered = StaticState::OnReset([] { S() = ScreenState{}; });

}  // namespace

int Screen::Width() { return S().width; }
int Screen::Height() { return S().height; }
void Screen::SetSize(int width, int height) {
    // Sizes below 1 become 1, so SetSize(0, 600) gives 1 x 600 and dividing by either side cannot
    // meet a zero.
    S().width = width > 0 ? width : 1;
    S().height = height > 0 ? height : 1;
}
ScreenOrientation Screen::Orientation() { return S().orientation; }
void Screen::SetOrientation(ScreenOrientation orientation) {
    (void)registered;
    S().orientation = orientation;
    // Counts requests, not changes: asking for the current orientation again raises it too.
    ++S().orientationVersion;
}
unsigned Screen::OrientationVersion() { return S().orientationVersion; }
int Screen::TargetFrameRate() { return S().targetFps; }
void Screen::SetTargetFrameRate(int fps) { S().targetFps = fps; }

}  // namespace engine
