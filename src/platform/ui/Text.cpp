#include "platform/ui/Text.h"

#include "platform/ui/UiRect.h"

namespace engine {

void Text::DrawGraphic(const UiDrawContext& ctx) {
    const UiRect* rect = Rect();
    if (!rect || text.empty()) return;
    const SpriteDraw q = Quad(*rect, rect->Rect(), ctx);
    const float scaleY = rect->CanvasMatrix().ScaleYLength();
    TextDraw d;
    d.text = &text;
    d.cache = &cache_;
    d.pixelSize = fontSize * ctx.scale * scaleY;
    d.color = DrawColor();
    d.align = alignment;
    d.verticalAlign = verticalAlignment;
    d.wrap = wrap;
    d.box = q.dst;
    d.angle = q.angle;
    d.pivot = q.pivot;
    ctx.renderer->DrawText(d);
}

}  // namespace engine
