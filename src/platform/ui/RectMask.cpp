/*
 * Shrinks a mask's rectangle by its padding and returns the upright box around it in canvas units,
 * which the canvas uses for both drawing and hit tests.
 */
#include "platform/ui/RectMask.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/UiRect.h"

#include <algorithm>

namespace engine {

RectF RectMask::ClipRect() const {
    const UiRect* rect = Object().GetComponent<UiRect>();
    if (!rect) return {};
    RectF r = rect->Rect();
    // Padding larger than the rectangle gives a zero size, not a negative one.
    r = {r.x + padding.left, r.y + padding.bottom, std::max(0.0f, r.w - padding.left - padding.right),
         std::max(0.0f, r.h - padding.bottom - padding.top)};
    const Affine2 m = rect->CanvasMatrix();
    // Rotation can make any corner the outermost, so all four are compared. A rotated mask
    // therefore clips more loosely than its own outline.
    const Vector2 p[4] = {m.Apply({r.x, r.y}), m.Apply({r.XMax(), r.y}), m.Apply({r.x, r.YMax()}), m.Apply({r.XMax(), r.YMax()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vector2& q : p) {
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
