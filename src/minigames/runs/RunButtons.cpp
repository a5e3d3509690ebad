/*
 * Wires a run's buttons to its manager: Bind adds a click listener to each button that is set, and
 * a null button is passed over. The listeners hold Refs and look them up at the click, so a press
 * that comes after the manager or the panel is gone does nothing.
 */
#include "minigames/runs/RunButtons.h"

#include "minigames/runs/MinigamesManager.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"

using namespace engine;

void RunButtons::Bind(MinigamesManager& manager) const {
    Ref<MinigamesManager> mref(&manager);
    if (jackpot) {
        // One jackpot per run: the button locks itself once the wheel starts.
        Ref<Button> jackpotRef(jackpot);
        jackpot->AddSceneListener([mref, jackpotRef] {
            if (Button* b = jackpotRef.Get()) b->interactable = false;
            if (MinigamesManager* m = mref.Get()) m->JackPot();
        });
    }
    Ref<SceneObject> rankingRef(rankingPanel);
    // An entry may be null, as when a scene has no ranking button on its start screen.
    for (Button* open : openRanking)
        if (open)
            open->AddSceneListener([mref, rankingRef] {
                if (SceneObject* r = rankingRef.Get()) r->SetActive(true);
                if (MinigamesManager* m = mref.Get()) m->LoadGlobalRanking();
            });
    if (closeRanking)
        closeRanking->AddSceneListener([rankingRef] {
            if (SceneObject* r = rankingRef.Get()) r->SetActive(false);
        });
    if (exit)
        exit->AddSceneListener([mref] {
            if (MinigamesManager* m = mref.Get()) m->Exit();
        });
    if (restart)
        restart->AddSceneListener([mref] {
            if (MinigamesManager* m = mref.Get()) m->Restart();
        });
}
