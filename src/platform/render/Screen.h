#pragma once

namespace engine {

enum class ScreenOrientation { Portrait, Landscape };

// The drawable surface in whole pixels, and the orientation the game asks for. The runtime keeps
// the size current (window resizes); headless runs have a 1080 x 1920 screen (1920 x 1080 in
// landscape). An orientation asked for stays until asked again, across scene loads.
class Screen {
public:
    static int Width();
    static int Height();
    static void SetSize(int width, int height);  // by the runtime

    static ScreenOrientation Orientation();
    static void SetOrientation(ScreenOrientation orientation);
    // Grows when the orientation is asked to change, so the runtime can turn its window.
    static unsigned OrientationVersion();

    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
};

}  // namespace engine
