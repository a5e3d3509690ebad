/*
 * Checks the window sizes worked out from the screen, the remembered size and a drag by the user,
 * using tables of inputs and exact results. Both functions keep the 9 to 16 canvas shape, turned
 * on its side for landscape, and drop fractions of a pixel. Neither goes below 180 x 320 in
 * portrait.
 */
#include "platform/runtime/WindowGeometry.h"

#include <gtest/gtest.h>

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

}  // namespace
