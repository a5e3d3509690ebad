/*
 * Works out window sizes and positions by arithmetic alone, without calling the window system.
 * Both sizing methods reduce their limits to one number, the long side, and FromLongSide derives
 * the short side from it, so the shape holds up to rounding. Place takes a finished size and only
 * moves it.
 */
#include "platform/runtime/WindowGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr double kAspect = 9.0 / 16.0;  // short side over long side

int Round(double v) { return static_cast<int>(std::lround(v)); }

WindowSize FromLongSide(int longSide, bool portrait) {
    const int shortSide = Round(longSide * kAspect);
    return portrait ? WindowSize{shortSide, longSide} : WindowSize{longSide, shortSide};
}

}  // namespace

WindowSize WindowGeometry::Initial(int usableWidth, int usableHeight, bool portrait, int rememberedLongSide) {
    // 180 / (9/16) = 320, the shortest long side allowed.
    const int minLong = Round(kMinShortSide / kAspect);
    double longSide = rememberedLongSide > 0 ? rememberedLongSide : kDefaultLongSide;
    if (usableWidth > 0 && usableHeight > 0) {
        const double maxW = std::floor(usableWidth * 0.9), maxH = std::floor(usableHeight * 0.9);
        // The long side is the height in portrait and the width in landscape.
        const double maxLong = portrait ? std::min(maxH, std::floor(maxW / kAspect)) : std::min(maxW, std::floor(maxH / kAspect));
        // A usable 1366 by 768 in portrait gives maxH 691 and maxW 1229; the height decides, and
        // the default 960 shrinks to 691, a window of 389 by 691.
        longSide = std::min(longSide, maxLong);
    }
    // The minimum is applied last, so on a very small display it wins over the 90 % limit.
    return FromLongSide(std::max(minLong, static_cast<int>(longSide)), portrait);
}

WindowSize WindowGeometry::KeepAspect(WindowSize dragged, bool portrait) {
    const int w = std::max(1, dragged.width), h = std::max(1, dragged.height);
    const double longFromW = portrait ? w / kAspect : w;
    const double longFromH = portrait ? h : h / kAspect;
    const int minLong = Round(kMinShortSide / kAspect);
    // Each dragged side implies a long side and the smaller one fits inside both: 400 by 900 in
    // portrait gives 711 from the width, so 400 by 711.
    return FromLongSide(std::max(minLong, static_cast<int>(std::floor(std::min(longFromW, longFromH)))), portrait);
}

WindowRect WindowGeometry::Place(WindowRect usable, WindowRect current, WindowSize size) {
    WindowRect placed{current.x + (current.width - size.width) / 2, current.y + (current.height - size.height) / 2,
                      size.width, size.height};
    if (usable.width <= 0 || usable.height <= 0) return placed;
    const auto keepOn = [](int at, int length, int from, int span) {
        // The inner min pulls the far edge in; max comes last, so a length greater than the span
        // ends up at `from`.
        return std::max(from, std::min(at, from + span - length));
    };
    placed.x = keepOn(placed.x, size.width, usable.x, usable.width);
    placed.y = keepOn(placed.y, size.height, usable.y, usable.height);
    return placed;
}

}  // namespace engine
