#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

#include <functional>
#include <vector>

namespace home {

// The back key over the home scene's panels. Every panel answers it, the top-most open one first:
// the one on the highest canvas, and of one canvas the one added last (drawn over the others).
// Each panel carries a back-key claim of its own, live exactly while the panel is open, so the
// room under an open panel takes no keys (see TapCare) and with none open the key keeps its
// meaning. One per home scene; the builders add their panels to it.
class PanelBackKey : public engine::Component {
public:
    // From now on the back key closes `panel` with `close` while it is the top-most one open.
    void Add(engine::SceneObject& panel, std::function<void()> close);
    // Closes the top-most open panel; false when none is open.
    bool CloseTopMost();

private:
    struct Panel {
        engine::Ref<engine::SceneObject> object;
        std::function<void()> close;
    };
    std::vector<Panel> panels_;
};

}  // namespace home
