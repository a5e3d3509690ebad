#include "platform/ui/Text.h"

#include "platform/resources/Strings.h"
#include "platform/ui/UiRect.h"

#include <unordered_set>

namespace engine {

namespace {

// The texts that show a key, so that a change of language reaches every one on screen.
std::unordered_set<Text*>& Keyed() {
    static std::unordered_set<Text*> texts;
    return texts;
}

}  // namespace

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
    static const bool listening = (Strings::OnChange(&Text::RelocalizeAll), true);
    (void)listening;
    Keyed().insert(this);
    Relocalize();
}

void Text::Relocalize() { text = Strings::Get(key_, args_); }

void Text::RelocalizeAll() {
    for (Text* t : Keyed()) t->Relocalize();
}

void Text::SetPlain(std::string plain) {
    if (!key_.empty()) Keyed().erase(this);
    key_.clear();
    args_.clear();
    text = std::move(plain);
}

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
