#pragma once

#include "platform/render/Renderer.h"
#include "platform/ui/Graphic.h"

#include <string>
#include <vector>

namespace engine {

// A UTF-8 string drawn in DejaVu Sans inside its UI rectangle. Shows exactly the string it is
// given, or, once given a key, that key's text in the language chosen, rewritten the moment the
// language changes. Font size is in canvas units. Texts let the pointer through by default, so a
// label on a button never hides the button.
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

    void DrawGraphic(const UiDrawContext& ctx) override;

private:
    void Relocalize();
    static void RelocalizeAll();

    std::string key_;
    std::vector<std::string> args_;
    TextCache cache_;
};

}  // namespace engine
