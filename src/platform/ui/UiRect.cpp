/*
 * Turns anchors, pivot, size and offset into rectangles and matrices, computed anew on each call
 * by climbing the parents. Rect gives the size in the object's own space, where the pivot is the
 * origin; CanvasMatrix chains the local matrices up to the canvas, whose origin is its lower-left
 * corner. Hit tests, bounding boxes and positions build on these two.
 */
#include "platform/ui/UiRect.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Looks at the direct parent only: a parent object without a UiRect ends the chain, while
// GetCanvas searches all the way up.
UiRect* UiRect::ParentRect() const {
    SceneObject* p = Object().Parent();
    return p ? p->GetComponent<UiRect>() : nullptr;
}

Canvas* UiRect::GetCanvas() const {
    for (SceneObject* o = &Object(); o; o = o->Parent())
        if (Canvas* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

RectF UiRect::ParentRectOrCanvas(const UiRect** parentOut) const {
    const UiRect* parent = ParentRect();
    *parentOut = parent;
    if (parent) return parent->Rect();
    return {};
}

RectF UiRect::Rect() const {
    // A canvas' own rectangle is the whole canvas, whatever its fields say.
    if (const Canvas* c = Object().GetComponent<Canvas>()) {
        const Vector2 s = c->Size();
        return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
    }
    const UiRect* parent = nullptr;
    const RectF pr = ParentRectOrCanvas(&parent);
    // Anchors 0 to 1 in a parent 1080 wide with a sizeDelta of -40 give 1040; with the pivot at
    // 0.5 the rectangle then starts at x = -520.
    const float w = (anchorMax.x - anchorMin.x) * pr.w + sizeDelta.x;
    const float h = (anchorMax.y - anchorMin.y) * pr.h + sizeDelta.y;
    return {-pivot.x * w, -pivot.y * h, w, h};
}

Affine2 UiRect::LocalMatrix(const RectF& pr) const {
    // The reference point lies between the anchors at the pivot's fraction. In a centred 200 x 100
    // parent (x -100, y -50), both anchors at {0.5, 1} give {0, 50}.
    const float ax = pr.x + (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x) * pr.w;
    const float ay = pr.y + (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y) * pr.h;
    return Affine2::TRS({ax + anchoredPosition.x, ay + anchoredPosition.y}, localRotation, localScale.XY());
}

Affine2 UiRect::CanvasMatrix() const {
    if (const Canvas* c = Object().GetComponent<Canvas>()) {
        const Vector2 s = c->Size();
        return Affine2::Translate({s.x * 0.5f, s.y * 0.5f});
    }
    const UiRect* parent = ParentRect();
    if (!parent) return LocalMatrix({});
    return parent->CanvasMatrix() * LocalMatrix(parent->Rect());
}

RectF UiRect::CanvasRect() const {
    const RectF r = Rect();
    const Affine2 m = CanvasMatrix();
    // All four corners are needed, since rotation can make any of them the outermost: a 100 x 100
    // square turned 45 degrees has a box about 141 wide.
    const Vector2 p[4] = {m.Apply({r.x, r.y}), m.Apply({r.XMax(), r.y}), m.Apply({r.x, r.YMax()}), m.Apply({r.XMax(), r.YMax()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vector2& q : p) {
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool UiRect::ContainsCanvasPoint(Vector2 p) const {
    Affine2 inv;
    // A rectangle scaled to zero has no inverse and contains no point.
    if (!CanvasMatrix().Invert(inv)) return false;
    return Rect().Contains(inv.Apply(p));
}

Vector3 UiRect::Position() const {
    const Vector2 p = CanvasMatrix().Apply({0, 0});
    return {p.x, p.y, anchoredPosition.z};
}

void UiRect::SetPosition(Vector3 canvasPoint) {
    const Vector3 now = Position();
    const UiRect* parent = ParentRect();
    Vector2 delta{canvasPoint.x - now.x, canvasPoint.y - now.y};
    // The move is in canvas axes; the anchored position lives in the parent's axes.
    if (parent) {
        Affine2 inv;
        Affine2 m = parent->CanvasMatrix();
        // Without its translation the matrix turns and scales a movement only: under a parent
        // scaled by 2, a canvas move of 10 becomes 5.
        m.e = m.f = 0;
        if (m.Invert(inv)) delta = inv.Apply(delta);
    }
    anchoredPosition = {anchoredPosition.x + delta.x, anchoredPosition.y + delta.y, canvasPoint.z};
}

Vector2 UiRect::OffsetMin() const { return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y}; }

Vector2 UiRect::OffsetMax() const {
    return {anchoredPosition.x + sizeDelta.x * (1.0f - pivot.x), anchoredPosition.y + sizeDelta.y * (1.0f - pivot.y)};
}

void UiRect::SetOffsetMin(Vector2 v) {
    // Read before anything changes, because this corner has to stay put while the other moves.
    const Vector2 max = OffsetMax();
    sizeDelta = max - v;
    anchoredPosition = {v.x + sizeDelta.x * pivot.x, v.y + sizeDelta.y * pivot.y, anchoredPosition.z};
}

void UiRect::SetOffsetMax(Vector2 v) {
    const Vector2 min = OffsetMin();
    sizeDelta = v - min;
    anchoredPosition = {min.x + sizeDelta.x * pivot.x, min.y + sizeDelta.y * pivot.y, anchoredPosition.z};
}

void UiRect::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    // The previous size drops out once both corners are set: insets of 20 left and right end as
    // sizeDelta.x = -40, and with a centred pivot the anchored x is 0.
    SetOffsetMin({left, bottom});
    SetOffsetMax({-right, -top});
}

}  // namespace engine
