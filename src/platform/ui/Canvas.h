#pragma once

#include "platform/core/Component.h"
#include "platform/render/Drawables.h"
#include "platform/render/Geometry.h"

#include <vector>

namespace engine {

class Graphic;
class SceneObject;

// The root of a UI tree. It scales its reference size (1080 x 1920, portrait) to the screen,
// blending the width and height ratios by `matchWidthOrHeight` (0 width, 1 height), so the
// canvas always covers the whole screen. Canvases draw over the world, or behind it with a
// negative sort order; among themselves in sort order.
class Canvas : public Cloneable<Canvas>, public CanvasLayer {
public:
    Vector2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;
    int sortOrder = 0;

    Canvas() = default;
    Canvas(const Canvas& o)
        : Cloneable<Canvas>(o), CanvasLayer(), referenceResolution(o.referenceResolution),
          matchWidthOrHeight(o.matchWidthOrHeight), sortOrder(o.sortOrder) {}
    ~Canvas() override;

    // Screen pixels per canvas unit.
    float ScaleFactor() const;
    // The canvas in canvas units (the screen divided by the scale factor).
    Vector2 Size() const;
    // Screen pixels (y upwards) to canvas units and back.
    Vector2 ScreenToCanvas(Vector2 screen) const;
    Vector2 CanvasToScreen(Vector2 canvas) const;

    // Applies every layout group under this canvas (grids, lists, scroll views).
    void UpdateLayout();
    // The topmost graphic that takes the pointer at this canvas point: drawing order decides,
    // and a point outside a mask's clip hits nothing inside that mask.
    Graphic* Raycast(Vector2 canvasPoint) const;

    // Every enabled canvas, highest sort order first (the order the pointer meets them).
    static const std::vector<Canvas*>& AllTopFirst();

    int LayerSortOrder() const override { return sortOrder; }
    void DrawLayer(Renderer& renderer) override;
    void OnEnable() override;
    void OnDisable() override;
};

// True for an object that takes part in layout, drawing and hit tests.
bool UiVisible(const SceneObject& object);

}  // namespace engine
