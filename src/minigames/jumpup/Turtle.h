#pragma once

#include "minigames/runs/MinigamesManager.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace JumpUp {

// The climbing turtle. The player only steers it sideways by dragging; its height comes from
// the bounces alone. Held still until the first drag, which starts the run. A press anywhere on
// the play area holds it, and it moves by the finger's own movement, so a thumb below it never
// hides it or the ledge it is steered onto.
class Turtle : public engine::Component {
public:
    engine::Ref<MinigamesManager> manager;

    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnPointerDrag(const engine::PointerEvent& e) override;
    void OnContactBegin(const engine::Contact& c) override { Touch(c); }
    void OnTriggerEnter(const engine::Contact& c) override { Touch(c); }

private:
    void Touch(const engine::Contact& c);
    float PointerX(const engine::PointerEvent& e) const;

    float grabOffset_ = 0.0f;  // the turtle's x less the finger's, from the press
};

}  // namespace JumpUp
