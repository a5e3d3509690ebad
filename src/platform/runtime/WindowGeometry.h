#pragma once

namespace engine {

struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};

// A window's or the usable screen's place and size in screen points, y downwards.
struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WindowRect&) const = default;
};

// The window's size in screen points: the game's canvas is 9:16 (16:9 in a landscape scene), and
// the whole of it has to be on the player's screen.
class WindowGeometry {
public:
    static constexpr int kDefaultLongSide = 960;
    static constexpr int kMinShortSide = 180;

    // The first size: the remembered long side (or the default), shrunk so that the height is at
    // most 90 % of the display's usable height and the width at most 90 % of its usable width.
    static WindowSize Initial(int usableWidth, int usableHeight, bool portrait, int rememberedLongSide);
    // The largest size of the canvas's shape inside the one the player dragged the window to.
    static WindowSize KeepAspect(WindowSize dragged, bool portrait);
    // Where the window goes when it changes from `current` to `size` (a scene that turns the
    // screen): around the same middle, moved in just as far as it takes to lie on the usable
    // screen; one larger than the screen keeps its top-left corner on it.
    static WindowRect Place(WindowRect usable, WindowRect current, WindowSize size);
};

}  // namespace engine
