/*
 * Sends a press of the back key to the panel drawn on top. Add records a panel and gives it a key
 * claim, and each claim leads to CloseTopMost, which picks among the active panels by canvas
 * order.
 */
#include "home/PanelBackKey.h"

#include "platform/runtime/BackKey.h"
#include "platform/ui/Canvas.h"

#include <climits>

namespace home {

namespace {

int CanvasOrder(const engine::SceneObject& o) {
    // The nearest canvas up the tree decides, the object itself included; without one the panel
    // ranks lowest.
    for (const engine::SceneObject* p = &o; p; p = p->Parent())
        if (const auto* canvas = p->GetComponent<engine::Canvas>()) return canvas->sortOrder;
    return INT_MIN;
}

}  // namespace

void PanelBackKey::Add(engine::SceneObject& panel, std::function<void()> close) {
    panels_.push_back({&panel, std::move(close)});
    engine::Ref<PanelBackKey> self = this;
    // Whichever panel's claim the key meets, the panel on top is the one that closes.
    panel.AddComponent<engine::BackKey>()->onBack = [self] {
        if (PanelBackKey* keys = self.Get()) keys->CloseTopMost();
    };
}

bool PanelBackKey::CloseTopMost() {
    const Panel* top = nullptr;
    int topOrder = INT_MIN;
    for (const Panel& p : panels_) {
        const engine::SceneObject* o = p.object.Get();
        if (!o || !o->ActiveInHierarchy()) continue;
        const int order = CanvasOrder(*o);
        // An equal order also wins, so with orders 5, 10 and 10 the third panel added is chosen.
        if (!top || order >= topOrder) {
            top = &p;
            topOrder = order;
        }
    }
    if (!top) return false;
    if (top->close) top->close();
    return true;
}

}  // namespace home
