/*
 * Drains the bar while a run is on and ends the run through GameManager when it is empty. The
 * value is a fraction of the bar, lowered each frame and raised by AddValue when a clock is taken.
 */
#include "minigames/dinghy/UI_Timer_Manager.h"

#include "minigames/dinghy/DinghyFeedback.h"
#include "minigames/dinghy/GameManager.h"
#include "minigames/dinghy/PlayerInput.h"
#include "minigames/runs/MinigamesManager.h"
#include "platform/core/Time.h"

using namespace engine;

void UI_Timer_Manager::OnUpdate() {
    MinigamesManager* m = MinigamesManager::Instance();
    GameManager* gm = gameManager.Get();
    if (m && m->gameStarted) {
        const float travelled = gm ? static_cast<float>(gm->jumpCount) : 0.0f;
        // With a drainRise of 0.00007, 500 places give 0.1 + 0.035 = 0.135 a second, so a full bar
        // lasts about 7.4 s.
        currentValue -= Time::DeltaTime() * (timerSpeed + drainRise * travelled);
        if (Image* bar = timerBar.Get()) bar->SetFillAmount(currentValue);
    }
    // The value stays at or below zero afterwards, so the panel's being shown is what stops the
    // ending from repeating.
    if (currentValue <= 0.0f && gm && gm->deathPanel && !gm->deathPanel->ActiveSelf()) {
        if (DinghyFeedback* f = DinghyFeedback::Instance()) {
            const PlayerInput* turtle = gm->player.Get();
            f->TimeUp(turtle ? turtle->GetTransform().Position() : Vector3{-6.0f, -0.85f, 0.0f});
        }
        gm->ToggleDeathPanel(RunEnd::TimeUp);
    }
}

void UI_Timer_Manager::AddValue(float value) {
    currentValue += value;
    // Time over a full bar is lost: 0.95 + 0.15 goes back to 1.0.
    if (currentValue >= 1.0f) currentValue = maxValue;
}
