#pragma once

#include "platform/render/Geometry.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Graphic.h"

#include <string>
#include <vector>

namespace engine {

// A UTF-8 string drawn in DejaVu Sans inside its UI rectangle. Shows exactly the string it is
// given, or, once given a key, that key's text in the language chosen, rewritten the moment the
// language changes. Font size is in canvas units. Texts let the pointer through by default, so a
// label on a button never hides the button.
//
// One scale for every text (large text for players who need it) grows each text only as far as
// its own rectangle has room, and never below its own size: a text that fits at its own size
// still fits scaled, so texts that did not overlap before still do not.
class Text : public Cloneable<Text, Graphic> {
public:
    std::string text;
    float fontSize = 40.0f;
    TextAlign alignment = TextAlign::Center;
    TextVerticalAlign verticalAlignment = TextVerticalAlign::Middle;
    bool wrap = true;

    Text() { raycastTarget = false; }
    explicit Text(std::string t, float size = 40.0f) : text(std::move(t)), fontSize(size) { raycastTarget = false; }
    Text(const Text& other);
    Text& operator=(const Text&) = delete;
    ~Text() override;

    // Shows the key's text with these arguments (see Strings) from now on.
    void SetKey(std::string key, std::vector<std::string> args = {});
    // Back to showing exactly this string.
    void SetPlain(std::string plain);
    const std::string& Key() const { return key_; }
    const std::vector<std::string>& Args() const { return args_; }

    // The size and lines a text is set in, in its rectangle's own units.
    struct Layout {
        float fontSize = 0.0f;
        std::vector<std::string> lines;
        float width = 0.0f;
        float height = 0.0f;
    };
    // How the text is set now, under the global scale (none without a rectangle).
    const Layout& LaidOut();
    // The box its lines fill, aligned in its rectangle, on the canvas.
    RectF LaidOutBox();

    // 1 is each text's own size.
    static constexpr float kLargeScale = 1.25f;
    static void SetScale(float scale);
    static float Scale();

    void DrawGraphic(const UiDrawContext& ctx) override;

private:
    void Relocalize();
    static void RelocalizeAll();

    std::string key_;
    std::vector<std::string> args_;
    TextCache cache_;
    std::string drawn_;  // the laid out lines, one a row, as the renderer draws them

    // What the layout was made for: it is made again when any of these changes.
    Layout layout_;
    std::string laidText_;
    float laidSize_ = -1.0f, laidScale_ = 0.0f, laidWidth_ = 0.0f, laidHeight_ = 0.0f;
    bool laidWrap_ = false;
};

}  // namespace engine
