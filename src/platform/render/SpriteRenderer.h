#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/render/Drawables.h"
#include "platform/resources/Sprite.h"

namespace engine {

// Draws a sprite at its object's world transform, centred on it. The colour's channels are kept
// exactly as set (outside 0..1 too); they are only clamped when drawn. A negative scale mirrors.
class SpriteRenderer : public Cloneable<SpriteRenderer>, public WorldDrawable {
public:
    SpritePtr sprite;
    Color color;
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;
    bool overCanvases = false;  // see WorldDrawable::DrawnOverCanvases

    SpriteRenderer() = default;
    explicit SpriteRenderer(SpritePtr s, int order = 0) : sprite(std::move(s)), sortingOrder(order) {}
    SpriteRenderer(const SpriteRenderer& o)
        : Cloneable<SpriteRenderer>(o), WorldDrawable(), sprite(o.sprite), color(o.color), flipX(o.flipX),
          flipY(o.flipY), sortingOrder(o.sortingOrder), overCanvases(o.overCanvases) {}
    ~SpriteRenderer() override { UnregisterDrawable(); }

    int SortingOrder() const override { return sortingOrder; }
    bool DrawnOverCanvases() const override { return overCanvases; }
    void DrawWorld(Renderer& renderer, const Camera& camera) override;
    void OnEnable() override { RegisterDrawable(); }
    void OnDisable() override { UnregisterDrawable(); }
};

}  // namespace engine
