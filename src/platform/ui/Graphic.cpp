#include "platform/ui/Graphic.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/UiRect.h"

namespace engine {

UiRect* Graphic::Rect() const { return Object().GetComponent<UiRect>(); }

SpriteDraw Graphic::Quad(const UiRect& rect, const RectF& local, const UiDrawContext& ctx) {
    Affine2 m = rect.CanvasMatrix();
    SpriteDraw d;
    d.flipX = m.Mirrored();
    if (d.flipX) {  // take the mirror out of the x column so the angle comes out right
        m.a = -m.a;
        m.b = -m.b;
    }
    const Vector2 c = m.Apply(local.Center());
    const float w = local.w * m.ScaleXLength() * ctx.scale, h = local.h * m.ScaleYLength() * ctx.scale;
    const float sx = c.x * ctx.scale, sy = ctx.screenHeight - c.y * ctx.scale;
    d.dst = {sx - w * 0.5f, sy - h * 0.5f, w, h};
    d.pivot = {w * 0.5f, h * 0.5f};
    d.angle = -m.RotationDegrees();
    return d;
}

}  // namespace engine
