#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class UI_Timer_Manager;

// A bonus floating above a dinghy: a clock that gives back part of the timer bar, or a coin.
// Only the turtle takes it; one the row has carried past the left edge untaken goes, as the
// dinghy under it does, so a long run holds no more of them than a short one.
class TimeBonus : public engine::Component {
public:
    static constexpr float kBonusTime = 0.15f;

    engine::Ref<UI_Timer_Manager> UIManager;
    float bonusTime = kBonusTime;
    bool isMoney = false;

    void OnCreate() override { bonusTime = kBonusTime; }
    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerEnter(const engine::Contact& c) override;
};
