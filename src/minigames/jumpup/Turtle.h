#pragma once

#include "minigames/runs/MinigamesManager.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace JumpUp {

// The climbing turtle. The player only steers it sideways by dragging; its height comes from
// the bounces alone. Held still until the first drag, which starts the run.
class Turtle : public engine::Component {
public:
    engine::Ref<MinigamesManager> manager;

    void OnPointerDrag(const engine::PointerEvent& e) override;
    void OnContactBegin(const engine::Contact& c) override { Touch(c); }
    void OnTriggerEnter(const engine::Contact& c) override { Touch(c); }

private:
    void Touch(const engine::Contact& c);
};

}  // namespace JumpUp
