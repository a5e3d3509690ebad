/*
 * Pays out a bonus when the turtle touches it, as a coin on the run's money or as time on the bar,
 * then destroys it. One left untaken is destroyed at the row's left limit.
 */
#include "minigames/dinghy/TimeBonus.h"

#include "minigames/dinghy/DinghyFeedback.h"
#include "minigames/dinghy/Spawner.h"
#include "minigames/dinghy/UI_Timer_Manager.h"
#include "minigames/runs/MinigamesManager.h"
#include "platform/core/Engine.h"

using namespace engine;

void TimeBonus::OnStart() { UIManager = GetEngine().FindObjectOfType<UI_Timer_Manager>(); }

void TimeBonus::OnUpdate() {
    if (GetTransform().Position().x <= Spawner::kRemoveAtX && !IsRemoved()) GetEngine().Destroy(&Object());
}

void TimeBonus::OnTriggerEnter(const Contact& c) {
    // The IsRemoved check keeps a second contact from paying again once the bonus has been
    // destroyed.
    if (!c.other || c.other->tag != "Player" || IsRemoved()) return;
    if (isMoney) {
        if (MinigamesManager* m = MinigamesManager::Instance()) {
            m->money += 1;
            m->UpdateFields();
        }
    } else if (UI_Timer_Manager* timer = UIManager.Get()) {
        timer->AddValue(bonusTime);
    }
    if (DinghyFeedback* f = DinghyFeedback::Instance()) f->Picked(isMoney, GetTransform().Position());
    GetEngine().Destroy(&Object());
}
