#pragma once

#include "platform/core/Component.h"

#include <vector>

namespace engine {

class UiRect;

// Places the UI children of its object. Children that are inactive, removed or without a
// rectangle take no place. With `fitContent` the object's own height (vertical lists, grids)
// or width (horizontal lists) grows to hold them, as a scroll view's content needs.
class LayoutGroup : public Component {
public:
    struct Padding {
        float left = 0, right = 0, top = 0, bottom = 0;
    };
    Padding padding;
    bool fitContent = false;

    virtual void Apply() = 0;

protected:
    // The children that take a place, in order (a scratch list kept between frames).
    const std::vector<UiRect*>& LaidOutChildren() const;

private:
    mutable std::vector<UiRect*> scratch_;
};

// Cells of a fixed size, left to right and top to bottom in child order. With a fixed column
// count the rows hold exactly that many cells; otherwise as many as fit the width.
class GridLayout : public Cloneable<GridLayout, LayoutGroup> {
public:
    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing{0.0f, 0.0f};
    int fixedColumnCount = 0;  // 0: as many as fit

    int Columns() const;
    void Apply() override;
};

// Children one after another, top to bottom or left to right, each keeping its own size along
// the list; across the list they stretch to the list's width (height) when `stretchAcross`.
class ListLayout : public Cloneable<ListLayout, LayoutGroup> {
public:
    enum class Direction { Vertical, Horizontal };
    Direction direction = Direction::Vertical;
    float spacing = 0.0f;
    bool stretchAcross = true;

    void Apply() override;
};

}  // namespace engine
