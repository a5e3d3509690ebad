/*
 * Turns an object's world transform into a rectangle in screen pixels and passes it to the
 * renderer as one SpriteDraw.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"

#include <cmath>

namespace engine {

void SpriteRenderer::DrawWorld(Renderer& renderer, const Camera& camera) {
    if (!sprite) return;
    const Transform& t = GetTransform();
    const Vector3 scale = t.LossyScale();
    const Vector3 centre = camera.WorldToScreenPoint(t.Position());
    const float ppu = camera.PixelsPerUnit();
    const Vector2 size = sprite->WorldSize();
    const float w = size.x * std::fabs(scale.x) * ppu, h = size.y * std::fabs(scale.y) * ppu;
    // The camera's y is turned over here, since the rectangle counts down from the top edge.
    const float sx = centre.x, sy = static_cast<float>(Screen::Height()) - centre.y;
    SpriteDraw d;
    d.sprite = sprite.get();
    d.dst = {sx - w * 0.5f, sy - h * 0.5f, w, h};
    d.pivot = {w * 0.5f, h * 0.5f};
    d.angle = -t.Rotation();
    // The size used the absolute scale, so its sign returns as a mirror; flipX on a negative scale
    // cancels out.
    d.flipX = flipX != (scale.x < 0.0f);
    d.flipY = flipY != (scale.y < 0.0f);
    d.color = color;
    renderer.Draw(d);
}

}  // namespace engine
