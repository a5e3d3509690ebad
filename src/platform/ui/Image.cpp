/*
 * Works out which part of the UI rectangle the image covers and which part of the sprite belongs
 * there, then sends both to the renderer as one quad. Aspect fitting comes first and filling trims
 * the fitted box, so a partly filled image is cut, not squashed.
 */
#include "platform/ui/Image.h"

#include "platform/ui/UiRect.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Image::SetFillAmount(float amount) {
    // std::clamp would pass a NaN through, so it is caught first.
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::DrawGraphic(const UiDrawContext& ctx) {
    const UiRect* rect = Rect();
    if (!rect) return;
    RectF local = rect->Rect();
    if (preserveAspect && sprite && sprite->PixelSize().x > 0 && sprite->PixelSize().y > 0) {
        const float aspect = sprite->PixelSize().x / sprite->PixelSize().y;
        // A 200 x 100 sprite in a 100 x 100 box has aspect 2, so w is 100, h is 50 and the image
        // sits 25 above the bottom.
        const float w = std::min(local.w, local.h * aspect), h = w / aspect;
        local = {local.x + (local.w - w) * 0.5f, local.y + (local.h - h) * 0.5f, w, h};
    }
    RectF source{0, 0, 1, 1};
    if (type == Type::Filled) {
        const float f = fillAmount_;
        if (f <= 0.0f) return;
        if (fillMethod == FillMethod::Horizontal) {
            if (fillFromEnd) {
                // Box and source lose the same share: at 0.25 from the end, a box 200 wide starts
                // 150 along and the source at 0.75.
                local.x += local.w * (1.0f - f);
                source.x = 1.0f - f;
            }
            local.w *= f;
            source.w = f;
        } else {
            // Canvas y grows upwards, texture rows downwards.
            if (fillFromEnd) local.y += local.h * (1.0f - f);
            else source.y = 1.0f - f;
            local.h *= f;
            source.h = f;
        }
    }
    SpriteDraw d = Quad(*rect, local, ctx);
    d.sprite = sprite.get();
    d.color = DrawColor();
    d.source = source;
    ctx.renderer->Draw(d);
}

}  // namespace engine
