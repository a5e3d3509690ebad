#include "platform/runtime/WindowGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;

namespace {

TEST(WindowGeometry, TheFirstWindowFitsTheUsableScreenInTheCanvasShape) {
    struct Case {
        const char* what;
        int usableW, usableH;
        bool portrait;
        int remembered;
        WindowSize size;
    };
    // The limit is nine tenths of the usable screen: 728 gives 655.2, so 655 high and 368 wide. In
    // landscape 1000 allows a width of 900, and 506 follows. A remembered 0 means none.
    const Case cases[] = {
        {"a big screen opens at the default", 2560, 1400, true, 0, {540, 960}},
        {"a 768-pixel laptop (728 usable) shows the whole canvas", 1366, 728, true, 0, {368, 655}},
        {"a remembered size is kept", 2560, 1400, true, 800, {450, 800}},
        {"a remembered size too big for this screen is shrunk", 1366, 728, true, 1200, {368, 655}},
        {"landscape: the width is the long side", 2560, 1400, false, 0, {960, 540}},
        {"landscape on the laptop: bound by the width", 1000, 728, false, 0, {900, 506}},
        {"no display size known: the default", 0, 0, true, 0, {540, 960}},
        {"a tiny screen still gets the smallest usable window", 200, 200, true, 0, {180, 320}},
    };
    for (const Case& c : cases) {
        const WindowSize s = WindowGeometry::Initial(c.usableW, c.usableH, c.portrait, c.remembered);
        EXPECT_EQ(s, c.size) << c.what << ": " << s.width << " x " << s.height;
        // This leaves out the unknown and the tiny screen, where the default or the minimum
        // outranks the limit.
        if (c.usableH > 400) {
            EXPECT_LE(s.height, c.usableH * 0.9) << c.what;
        }
    }
}

TEST(WindowGeometry, ADraggedWindowKeepsTheCanvasShapeInsideTheDraggedSize) {
    struct Case {
        WindowSize dragged;
        bool portrait;
        WindowSize size;
    };
    // The side with less room decides: 1600 x 700 keeps 700 and gets 700 * 16 / 9, which is 1244.
    const Case cases[] = {
        {{540, 960}, true, {540, 960}},   // already right: unchanged, so no resize loop
        {{800, 960}, true, {540, 960}},   // dragged wider
        {{540, 1200}, true, {540, 960}},  // dragged taller
        {{1600, 900}, false, {1600, 900}},
        {{1600, 700}, false, {1244, 700}},
        {{10, 10}, true, {180, 320}},
    };
    for (const Case& c : cases) {
        const WindowSize s = WindowGeometry::KeepAspect(c.dragged, c.portrait);
        EXPECT_EQ(s, c.size) << c.dragged.width << " x " << c.dragged.height << " gave " << s.width << " x " << s.height;
    }
}

// The window opens centred on the usable screen; a scene that asks for landscape turns it and the
// home scene turns it back. On each screen, both turns leave the whole window on the usable area,
// as the first window is. A 1280 x 1024 screen with no panel is where a window turned about its
// top-left corner ran 22 pixels off the right edge.
TEST(WindowGeometry, ATurnedWindowStaysOnTheUsableScreen) {
    struct Case {
        const char* what;
        WindowRect usable;
        int offsetX;  // where the player moved the first window, from the centre
    };
    const Case cases[] = {
        {"1280 x 1024, no panel", {0, 0, 1280, 1024}, 0},
        {"1280 x 800 under a 30-pixel top bar", {0, 30, 1280, 770}, 0},
        {"1280 x 1024, moved to the right edge", {0, 0, 1280, 1024}, 380},
        {"1280 x 1024, moved to the left edge", {0, 0, 1280, 1024}, -380},
        {"1366 x 768 laptop", {0, 0, 1366, 728}, 0},
        {"1920 x 1080 right of a 1280 screen", {1280, 0, 1920, 1040}, 0},
        {"a 720 x 1280 screen stood upright", {0, 0, 720, 1280}, 0},
    };
    const auto inside = [](const WindowRect& w, const WindowRect& u) {
        return w.x >= u.x && w.y >= u.y && w.x + w.width <= u.x + u.width && w.y + w.height <= u.y + u.height;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowSize first = WindowGeometry::Initial(c.usable.width, c.usable.height, true, 0);
        WindowRect window{c.usable.x + (c.usable.width - first.width) / 2 + c.offsetX,
                          c.usable.y + (c.usable.height - first.height) / 2, first.width, first.height};
        ASSERT_TRUE(inside(window, c.usable));
        for (const bool portrait : {false, true, false}) {
            const WindowSize size = WindowGeometry::Initial(c.usable.width, c.usable.height, portrait,
                                                            std::max(window.width, window.height));
            window = WindowGeometry::Place(c.usable, window, size);
            EXPECT_EQ((WindowSize{window.width, window.height}), size);
            EXPECT_EQ(window.width > window.height, !portrait);
            EXPECT_TRUE(inside(window, c.usable)) << (portrait ? "portrait" : "landscape") << " at " << window.x << ", "
                                                  << window.y << ", " << window.width << " x " << window.height;
        }
    }
}

TEST(WindowGeometry, AWindowLargerThanTheScreenKeepsItsTopLeftCornerOnIt) {
    const WindowRect placed = WindowGeometry::Place({0, 30, 800, 600}, {100, 100, 300, 300}, {1000, 700});
    EXPECT_EQ(placed, (WindowRect{0, 30, 1000, 700}));
    // With no usable area known, it turns about its middle.
    EXPECT_EQ(WindowGeometry::Place({}, {100, 100, 300, 500}, {500, 300}), (WindowRect{0, 200, 500, 300}));
}

}  // namespace
