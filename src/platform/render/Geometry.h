#pragma once

#include "platform/core/Vector2.h"

#include <algorithm>
#include <cmath>

namespace engine {

// An axis-aligned rectangle: x, y its minimum corner. On the canvas y grows upwards; in
// screen-space draw calls (Renderer) y grows downwards, as SDL has it.
struct RectF {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    constexpr float XMax() const { return x + w; }
    constexpr float YMax() const { return y + h; }
    constexpr Vector2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    RectF Intersect(const RectF& o) const {
        const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        const float x1 = std::min(XMax(), o.XMax()), y1 = std::min(YMax(), o.YMax());
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    constexpr bool operator==(const RectF&) const = default;
};

// A 2D affine map [a c e; b d f]: rotation, scale and translation of UI rectangles.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    static Affine2 Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    // Counter-clockwise degrees, then scale: the order UI rectangles compose in.
    static Affine2 TRS(Vector2 t, float degrees, Vector2 s) {
        const float r = degrees * 3.14159265358979f / 180.0f;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.e + c * o.f + e, b * o.e + d * o.f + f};
    }
    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    // The inverse map; a degenerate map (zero scale) sends every point far away.
    bool Invert(Affine2& out) const {
        const float det = a * d - b * c;
        if (std::fabs(det) < 1e-12f) return false;
        const float i = 1.0f / det;
        out = {d * i, -b * i, -c * i, a * i, (c * f - d * e) * i, (b * e - a * f) * i};
        return true;
    }
    float RotationDegrees() const { return std::atan2(b, a) * 180.0f / 3.14159265358979f; }
    float ScaleXLength() const { return std::sqrt(a * a + b * b); }
    float ScaleYLength() const { return std::sqrt(c * c + d * d); }
    bool Mirrored() const { return a * d - b * c < 0.0f; }
};

}  // namespace engine
