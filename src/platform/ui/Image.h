#pragma once

#include "platform/resources/Sprite.h"
#include "platform/ui/Graphic.h"

namespace engine {

// A sprite (or a plain rectangle without one) tinted by `color`, filling its UI rectangle.
// A filled image shows only `FillAmount()` of itself, from its fill origin.
class Image : public Cloneable<Image, Graphic> {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical };

    SpritePtr sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    bool fillFromEnd = false;  // right or top instead of left or bottom
    bool preserveAspect = false;

    Image() = default;
    explicit Image(SpritePtr s) : sprite(std::move(s)) {}

    float FillAmount() const { return fillAmount_; }
    // Kept within 0..1: a timer bar that runs below zero shows empty.
    void SetFillAmount(float amount);

    void DrawGraphic(const UiDrawContext& ctx) override;

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
