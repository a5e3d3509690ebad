/*
 * Keeps no scroll position of its own: the offset is read back from the content's anchored
 * position, and ScrollBy is the one place that writes it.
 */
#include "platform/ui/ScrollView.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/UiRect.h"

#include <algorithm>

namespace engine {

UiRect* ScrollView::Content() const {
    if (UiRect* c = content.Get()) return c;
    for (SceneObject* child : Object().Children())
        if (child->name == "Content" && !child->IsRemoved()) return child->GetComponent<UiRect>();
    return nullptr;
}

float ScrollView::MaxScroll() const {
    const UiRect* view = Object().GetComponent<UiRect>();
    const UiRect* c = Content();
    if (!view || !c) return 0.0f;
    return vertical ? std::max(0.0f, c->Height() - view->Height()) : std::max(0.0f, c->Width() - view->Width());
}

float ScrollView::ScrollOffset() const {
    const UiRect* c = Content();
    if (!c) return 0.0f;
    // Scrolling on moves vertical content up, towards positive y, but horizontal content left,
    // towards negative x, hence the sign.
    return vertical ? c->anchoredPosition.y : -c->anchoredPosition.x;
}

void ScrollView::ScrollBy(float delta) {
    UiRect* c = Content();
    if (!c) return;
    const float to = std::clamp(ScrollOffset() + delta, 0.0f, MaxScroll());
    if (vertical) c->anchoredPosition.y = to;
    else c->anchoredPosition.x = -to;
}

// A move of 0 still goes through the limits: offset 300 with a maximum of 200 becomes 200.
void ScrollView::Clamp() { ScrollBy(0.0f); }

}  // namespace engine
