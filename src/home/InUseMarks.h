#pragma once

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"
#include "platform/resources/Sprite.h"

#include <utility>
#include <vector>

namespace home {

// The mark on the one choice in use among a panel's buttons (a room colour, a picture, a part's
// colour): each button gets a badge, shown only on the choice in use, and a new choice moves it.
// Held by the panel's behaviour; the buttons are its, the badges go with them.
class InUseMarks {
public:
    engine::Template badge;  // scene data; its copies are named "InUse"

    // Forgets the buttons (their list is being rebuilt) and notes which choice is in use.
    void Reset(int inUse);
    // Puts a badge on `button`, the button of choice `choice`; shown if that is the one in use.
    void Add(engine::SceneObject& button, int choice);
    void Show(int inUse);
    int InUse() const { return inUse_; }

    // A badge for the scenes' buttons: `sprite`, `size` across, on the button's top-right corner;
    // it takes no presses, so the button under it still does.
    static engine::Template Badge(engine::SpritePtr sprite, float size);

private:
    std::vector<std::pair<int, engine::Ref<engine::SceneObject>>> marks_;
    int inUse_ = -1;
};

}  // namespace home
