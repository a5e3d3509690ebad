/*
 * Gives the children of a group their anchors, sizes and positions by writing straight into their
 * rectangles. Each Apply gathers the children that take a place and sets them out from the top
 * left or along an edge; with fitContent it also resizes the group itself. Child sizes are read as
 * they stand, so nested groups must be applied before the group that holds them.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Grows the group's own rectangle to `size` along an axis it is not stretched on.
void Fit(UiRect& self, int axis, float size) {
    // Where the anchors differ, sizeDelta is added to the parent's span instead of being the size
    // itself, so it is left alone.
    if (axis == 0) {
        if (self.anchorMin.x != self.anchorMax.x) return;
        self.sizeDelta.x = size;
    } else {
        if (self.anchorMin.y != self.anchorMax.y) return;
        self.sizeDelta.y = size;
    }
}

}  // namespace

const std::vector<UiRect*>& LayoutGroup::LaidOutChildren() const {
    // The list is reused, so the returned reference holds only until the next call on this group.
    std::vector<UiRect*>& out = scratch_;
    out.clear();
    for (SceneObject* child : Object().Children())
        if (UiVisible(*child))
            if (UiRect* r = child->GetComponent<UiRect>()) out.push_back(r);
    return out;
}

int GridLayout::Columns() const {
    if (fixedColumnCount > 0) return fixedColumnCount;
    const UiRect* self = Object().GetComponent<UiRect>();
    const float width = self ? self->Width() - padding.left - padding.right : 0.0f;
    const float step = cellSize.x + spacing.x;
    // n cells need n - 1 gaps, so one gap is added to the width before dividing: width 320, cells
    // of 100 and gaps of 10 give 330 / 110 = 3. The minimum of 1 also keeps Apply from dividing by
    // zero.
    return std::max(1, step > 0 ? static_cast<int>(std::floor((width + spacing.x) / step)) : 1);
}

void GridLayout::Apply() {
    UiRect* self = Object().GetComponent<UiRect>();
    if (!self) return;
    const auto& cells = LaidOutChildren();
    const int columns = Columns();
    // Rounds up: 7 cells in 3 columns give 9 / 3 = 3 rows. No cells give 0 rows, which is why the
    // gap count below is held at 0.
    const int rows = (static_cast<int>(cells.size()) + columns - 1) / columns;
    if (fitContent)
        Fit(*self, 1, padding.top + padding.bottom + static_cast<float>(rows) * cellSize.y +
                          static_cast<float>(std::max(0, rows - 1)) * spacing.y);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        UiRect& r = *cells[i];
        const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        r.anchorMin = r.anchorMax = {0.0f, 1.0f};
        r.sizeDelta = cellSize;
        // The position is that of the pivot, measured from the parent's top left with y negative
        // downwards. With no padding or spacing, a 100 x 100 cell in column 1, row 0 with a
        // centred pivot lands at (150, -50).
        r.SetAnchoredPosition({padding.left + static_cast<float>(col) * (cellSize.x + spacing.x) + cellSize.x * r.pivot.x,
                               -(padding.top + static_cast<float>(row) * (cellSize.y + spacing.y) + cellSize.y * (1.0f - r.pivot.y))});
    }
}

void ListLayout::Apply() {
    UiRect* self = Object().GetComponent<UiRect>();
    if (!self) return;
    const auto& items = LaidOutChildren();
    const bool vertical = direction == Direction::Vertical;
    float at = vertical ? padding.top : padding.left;
    for (UiRect* r : items) {
        if (vertical) {
            if (stretchAcross) {
                r->anchorMin = {0.0f, 1.0f};
                r->anchorMax = {1.0f, 1.0f};
                r->sizeDelta.x = -(padding.left + padding.right);
                // Shifts the pivot to make up for unequal paddings. With left 10, right 30 and
                // pivot 0.5 in a parent 200 wide, the width is 160 and the shift -10, so the item
                // spans 10 to 170.
                r->anchoredPosition.x = padding.left - r->pivot.x * (padding.left + padding.right);
            } else {
                r->anchorMin = r->anchorMax = {0.0f, 1.0f};
                r->anchoredPosition.x = padding.left + r->sizeDelta.x * r->pivot.x;
            }
            const float h = r->sizeDelta.y;
            r->anchoredPosition.y = -(at + h * (1.0f - r->pivot.y));
            at += h + spacing;
        } else {
            if (stretchAcross) {
                r->anchorMin = {0.0f, 0.0f};
                r->anchorMax = {0.0f, 1.0f};
                r->sizeDelta.y = -(padding.top + padding.bottom);
                r->anchoredPosition.y = padding.bottom - r->pivot.y * (padding.top + padding.bottom);
            } else {
                r->anchorMin = r->anchorMax = {0.0f, 1.0f};
                r->anchoredPosition.y = -(padding.top + r->sizeDelta.y * (1.0f - r->pivot.y));
            }
            const float w = r->sizeDelta.x;
            r->anchoredPosition.x = at + w * r->pivot.x;
            at += w + spacing;
        }
    }
    // Each item added a gap after itself, so the last one is taken off; an empty list has none to
    // remove.
    if (!items.empty()) at -= spacing;
    if (fitContent) Fit(*self, vertical ? 1 : 0, at + (vertical ? padding.bottom : padding.right));
}

}  // namespace engine
