#pragma once

#include "platform/core/Component.h"
#include "platform/core/Vector3.h"
#include "platform/render/Geometry.h"

namespace engine {

class Canvas;

// The rectangle of a UI object, relative to its parent's rectangle, in canvas units (the canvas
// reference size is 1080 x 1920, y upwards). Anchors are fractions of the parent's rectangle;
// the pivot is a fraction of this one; sizeDelta is the size beyond the anchors' span.
class UiRect : public Cloneable<UiRect> {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100.0f, 100.0f};
    Vector3 anchoredPosition;        // the pivot's offset from the anchors' reference point
    Vector3 localScale{1.0f, 1.0f, 1.0f};
    float localRotation = 0.0f;      // degrees, counter-clockwise

    Vector2 AnchoredPosition() const { return anchoredPosition.XY(); }
    void SetAnchoredPosition(Vector2 p) { anchoredPosition = {p.x, p.y, anchoredPosition.z}; }
    // Lower-left and upper-right corners relative to their anchors.
    Vector2 OffsetMin() const;
    Vector2 OffsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Fills the parent, less these insets (left, bottom, right, top).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // Adds to the rotation; successive calls add up.
    void Rotate(float degrees) { localRotation += degrees; }

    // This rectangle in its own space, relative to the pivot.
    RectF Rect() const;
    float Width() const { return Rect().w; }
    float Height() const { return Rect().h; }
    // From this rectangle's own space to the canvas.
    Affine2 CanvasMatrix() const;
    // The bounding box of this rectangle on the canvas.
    RectF CanvasRect() const;
    bool ContainsCanvasPoint(Vector2 p) const;
    // The pivot on the canvas (the UI's world position). Setting it moves the anchored position.
    Vector3 Position() const;
    void SetPosition(Vector3 canvasPoint);

    UiRect* ParentRect() const;
    Canvas* GetCanvas() const;

private:
    Affine2 LocalMatrix(const RectF& parentRect) const;
    RectF ParentRectOrCanvas(const UiRect** parentOut) const;
};

}  // namespace engine
