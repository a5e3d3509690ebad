#pragma once

#include "minigames/runs/MinigamesManager.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace FoodCatch {

class CatchFeedback;

// The catching turtle at the bottom of the view. A drag moves it sideways with the finger, one
// to one, wherever on the play area the finger went down, so a thumb never hides what it steers
// towards; Left and Right move it a step. The first move starts the run.
class Turtle : public engine::Component {
public:
    engine::Ref<MinigamesManager> manager;
    engine::Ref<CatchFeedback> feedback;
    float height = -4.0f;
    // Half the turtle's width: how close to the view's edges its centre may go.
    float edgeMargin = 0.5f;
    float keyStep = 0.6f;

    void OnStart() override;
    void OnUpdate() override;
    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnPointerDrag(const engine::PointerEvent& e) override;
    void OnContactBegin(const engine::Contact& c) override { Touch(c); }
    void OnTriggerEnter(const engine::Contact& c) override { Touch(c); }

    float MinX() const { return minX_; }
    float MaxX() const { return maxX_; }

private:
    void Touch(const engine::Contact& c);
    void MoveTo(float x);
    void StartIfWaiting();
    float PointerX(const engine::PointerEvent& e) const;

    float grabOffset_ = 0.0f;
    float minX_ = -1e9f;
    float maxX_ = 1e9f;
};

}  // namespace FoodCatch
