#pragma once

#include "platform/render/Renderer.h"
#include "platform/ui/Graphic.h"

#include <string>

namespace engine {

// A UTF-8 string drawn in DejaVu Sans inside its UI rectangle. Shows exactly the string it is
// given. Font size is in canvas units. Texts let the pointer through by default, so a label on a
// button never hides the button.
class Text : public Cloneable<Text, Graphic> {
public:
    std::string text;
    float fontSize = 40.0f;
    TextAlign alignment = TextAlign::Center;
    TextVerticalAlign verticalAlignment = TextVerticalAlign::Middle;
    bool wrap = true;

    Text() { raycastTarget = false; }
    explicit Text(std::string t, float size = 40.0f) : text(std::move(t)), fontSize(size) { raycastTarget = false; }

    void DrawGraphic(const UiDrawContext& ctx) override;

private:
    TextCache cache_;
};

}  // namespace engine
