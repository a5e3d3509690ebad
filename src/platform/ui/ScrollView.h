#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiPointerTarget.h"

namespace engine {

class UiRect;

// Scrolls its content rectangle inside its own rectangle (the viewport) by dragging and by the
// wheel; give the viewport a RectMask to clip the content to it. The content is anchored at the
// viewport's top (left for horizontal scrolling) and never scrolls past either end.
class ScrollView : public Cloneable<ScrollView>, public UiPointerTarget {
public:
    // The scrolled rectangle; when none is set, the child named "Content" (so a copy of a
    // scroll view scrolls its own content, not the original's).
    Ref<UiRect> content;
    bool vertical = true;
    bool horizontal = false;
    float wheelStep = 120.0f;  // canvas units per notch

    ScrollView() = default;
    ScrollView(const ScrollView& o)
        : Cloneable<ScrollView>(o), UiPointerTarget(), vertical(o.vertical), horizontal(o.horizontal), wheelStep(o.wheelStep) {}

    UiRect* Content() const;
    // How far the content can move: content size less viewport size, never below 0.
    float MaxScroll() const;
    // 0 at the top (left), MaxScroll() at the far end.
    float ScrollOffset() const;
    void ScrollBy(float delta);
    void Clamp();

    bool TakesPress() const override { return false; }
    bool TakesDrag() const override { return true; }
    void UiDrag(Vector2 delta) override { ScrollBy(vertical ? delta.y : -delta.x); }
    bool TakesWheel() const override { return true; }
    void UiWheel(float notches) override { ScrollBy(-notches * wheelStep); }
};

}  // namespace engine
