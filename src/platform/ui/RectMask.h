#pragma once

#include "platform/core/Component.h"
#include "platform/render/Geometry.h"

namespace engine {

// Clips the drawing and the pointer of this object's descendants to its rectangle, shrunk by a
// padding (positive values shrink it) that may change every frame.
class RectMask : public Cloneable<RectMask> {
public:
    struct Padding {
        float left = 0, bottom = 0, right = 0, top = 0;
    };
    Padding padding;

    // The clip on the canvas: the bounding box of the padded rectangle.
    RectF ClipRect() const;
};

}  // namespace engine
