#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/render/Geometry.h"
#include "platform/render/Renderer.h"

namespace engine {

class UiRect;

// What a canvas passes down while drawing: its scale and the screen's height, so graphics can
// turn canvas points (y upwards) into screen pixels (y downwards).
struct UiDrawContext {
    Renderer* renderer = nullptr;
    float scale = 1.0f;
    float screenHeight = 0.0f;
};

// A visible UI component: an image or a text. Its colour is kept exactly as set; the button
// it belongs to may darken it while pressed through `stateTint`, which never touches `color`.
class Graphic : public Component {
public:
    Color color;
    bool raycastTarget = true;  // blocks and receives the pointer
    Color stateTint;

    virtual void DrawGraphic(const UiDrawContext& ctx) = 0;
    UiRect* Rect() const;

    // The screen quad of `local` (a part of this object's rectangle, in its own space).
    static SpriteDraw Quad(const UiRect& rect, const RectF& local, const UiDrawContext& ctx);
    Color DrawColor() const {
        return {color.r * stateTint.r, color.g * stateTint.g, color.b * stateTint.b, color.a * stateTint.a};
    }
};

}  // namespace engine
