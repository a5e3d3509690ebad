/*
 * Chooses a font size and line breaks for a text, keeps them until something they depend on
 * changes, and draws from them. LaidOut does this work, and both LaidOutBox and DrawGraphic go
 * through it. Texts with a key are also held in a shared set; a language change rewrites their
 * `text`, and the next LaidOut notices the new string and lays it out again.
 */
#include "platform/ui/Text.h"

#include "platform/core/StaticState.h"
#include "platform/render/TextMeasure.h"
#include "platform/resources/Strings.h"
#include "platform/ui/UiRect.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace engine {

namespace {

// The texts that show a key, so that a change of language reaches every one on screen.
std::unordered_set<Text*>& Keyed() {
    // Holds raw pointers. A text must be in the set exactly while its key is not empty, because
    // the destructor relies on the key to decide whether to leave it.
    static std::unordered_set<Text*> texts;
    return texts;
}

float& GlobalScale() {
    static float scale = 1.0f;
    return scale;
}

const bool registered = StaticState::OnReset([] { GlobalScale() = 1.0f; });

}  // namespace

void Text::SetScale(float scale) {
    (void)registered;
    // Zero, negative, infinite and NaN scales all become 1, so the scale in use is above zero.
    GlobalScale() = std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
}

float Text::Scale() { return GlobalScale(); }

// The copy has its own address, so it must join the set itself to follow the language. The layout
// and draw cache are not copied; the copy makes its own when first laid out.
Text::Text(const Text& other)
    : Cloneable(other), text(other.text), fontSize(other.fontSize), alignment(other.alignment),
      verticalAlignment(other.verticalAlignment), wrap(other.wrap), key_(other.key_), args_(other.args_) {
    if (!key_.empty()) Keyed().insert(this);
}

Text::~Text() {
    if (!key_.empty()) Keyed().erase(this);
}

void Text::SetKey(std::string key, std::vector<std::string> args) {
    key_ = std::move(key);
    args_ = std::move(args);
    if (key_.empty()) {
        Keyed().erase(this);
        return;
    }
    // A static initialiser runs once, so however many texts get keys, only one listener is
    // registered.
    static const bool listening = (Strings::OnChange(&Text::RelocalizeAll), true);
    (void)listening;
    Keyed().insert(this);
    Relocalize();
}

void Text::Relocalize() { text = Strings::Get(key_, args_); }

void Text::RelocalizeAll() {
    // Relocalize changes only the string; adding or removing keyed texts inside this loop would
    // upset the iteration.
    for (Text* t : Keyed()) t->Relocalize();
}

void Text::SetPlain(std::string plain) {
    // Must come before the key is cleared, or the destructor would skip the set and leave a
    // dangling pointer there.
    if (!key_.empty()) Keyed().erase(this);
    key_.clear();
    args_.clear();
    text = std::move(plain);
}

const Text::Layout& Text::LaidOut() {
    const UiRect* rect = Rect();
    const RectF r = rect ? rect->Rect() : RectF{};
    const float scale = Scale();
    // laidScale_ starts at 0, a value the global scale never takes, so the first call always lays
    // out.
    if (text == laidText_ && fontSize == laidSize_ && scale == laidScale_ && r.w == laidWidth_ && r.h == laidHeight_ &&
        wrap == laidWrap_)
        return layout_;
    laidText_ = text;
    laidSize_ = fontSize;
    laidScale_ = scale;
    laidWidth_ = r.w;
    laidHeight_ = r.h;
    laidWrap_ = wrap;

    const auto lay = [&](int px) { return TextMeasure::Lay(text, px, wrap ? r.w : 0.0f); };
    const int own = std::max(1, static_cast<int>(std::lround(fontSize)));
    const int wanted = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
    int px = wanted;
    TextLines lines = lay(px);
    if (wanted > own) {
        // The largest size from the text's own up to the wanted one that still fits, and keeps
        // its words whole if they were whole at its own size; a text too big for its rectangle
        // even at its own size stays at its own size.
        TextLines best = lay(own);
        // If words are already broken at the text's own size, broken words no longer count against
        // a larger one.
        const bool cutAnyway = best.cut;
        const auto fits = [&](const TextLines& l) {
            return l.width <= r.w + 0.5f && l.height <= r.h + 0.5f && (cutAnyway || !l.cut);
        };
        if (!fits(lines)) {
            int lo = own, hi = wanted;
            if (fits(best)) {
                // `lo` fits, `hi` does not, and `best` holds the lines for `lo`. From 40 to 50
                // where 46 is the largest that fits: 45 fits, 47 does not, 46 does, and the gap of
                // 1 ends the search.
                while (hi - lo > 1) {
                    const int mid = (lo + hi) / 2;
                    TextLines l = lay(mid);
                    if (fits(l)) {
                        lo = mid;
                        best = std::move(l);
                    } else {
                        hi = mid;
                    }
                }
            }
            px = lo;
            lines = std::move(best);
        }
    }
    // Measuring uses whole sizes, but a text left at its own size keeps its fraction: 40.4 is
    // measured at 40 and reported as 40.4.
    layout_.fontSize = px == own ? fontSize : static_cast<float>(px);
    layout_.lines = std::move(lines.lines);
    layout_.width = lines.width;
    layout_.height = lines.height;
    drawn_.clear();
    for (const std::string& line : layout_.lines) {
        // Comparing addresses picks out the first line, so breaks go between lines and not before
        // them.
        if (&line != &layout_.lines.front()) drawn_ += '\n';
        drawn_ += line;
    }
    return layout_;
}

RectF Text::LaidOutBox() {
    const UiRect* rect = Rect();
    if (!rect) return {};
    const Layout& l = LaidOut();
    const RectF r = rect->Rect();
    float x = r.x, y = r.y;
    if (alignment == TextAlign::Center) x += (r.w - l.width) * 0.5f;
    if (alignment == TextAlign::Right) x += r.w - l.width;
    if (verticalAlignment == TextVerticalAlign::Middle) y += (r.h - l.height) * 0.5f;
    if (verticalAlignment == TextVerticalAlign::Top) y += r.h - l.height;  // y runs upwards
    // The corners go through the matrix one by one, so for a rotated text the result is the
    // upright box around its lines.
    const Affine2 m = rect->CanvasMatrix();
    const Vector2 p[4] = {m.Apply({x, y}), m.Apply({x + l.width, y}), m.Apply({x, y + l.height}),
                          m.Apply({x + l.width, y + l.height})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vector2& q : p) {
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void Text::DrawGraphic(const UiDrawContext& ctx) {
    const UiRect* rect = Rect();
    if (!rect || text.empty()) return;
    const Layout& l = LaidOut();
    const SpriteDraw q = Quad(*rect, rect->Rect(), ctx);
    const float scaleY = rect->CanvasMatrix().ScaleYLength();
    TextDraw d;
    // LaidOut above must run first, since it refills `drawn_`. The draw command points at this
    // text's own string and cache.
    d.text = &drawn_;
    d.cache = &cache_;
    // The box from Quad already includes the canvas scale and the object's own scale, so the font
    // size needs both too: 40 units at canvas scale 0.5 on an object scaled by 2 is 40 pixels.
    d.pixelSize = l.fontSize * ctx.scale * scaleY;
    d.color = DrawColor();
    d.align = alignment;
    d.verticalAlign = verticalAlignment;
    d.wrap = false;  // the lines are already broken where the layout broke them
    d.box = q.dst;
    d.angle = q.angle;
    d.pivot = q.pivot;
    ctx.renderer->DrawText(d);
}

}  // namespace engine
