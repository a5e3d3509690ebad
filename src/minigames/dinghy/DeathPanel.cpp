#include "minigames/dinghy/DeathPanel.h"

#include "minigames/dinghy/GameManager.h"
#include "minigames/runs/MinigamesManager.h"
#include "platform/core/Engine.h"

using namespace engine;

void DeathPanel::OnStart() {
    Ref<DeathPanel> self(this);
    if (Button* b = retryButton.Get()) b->AddListener([self] {
            if (DeathPanel* p = self.Get()) p->RestartLevel();
        });
}

void DeathPanel::OnEnable() {
    if (Text* t = endScore.Get(); t && gameManager) t->SetKey("minigames.dinghy.score", {std::to_string(gameManager->points)});
}

void DeathPanel::RestartLevel() {
    // Retrying goes through the run manager, so the coins of the run just ended are paid in
    // rather than thrown away with the scene.
    if (MinigamesManager* m = MinigamesManager::Instance()) {
        m->Restart();
        return;
    }
    GetEngine().LoadScene(GetEngine().ActiveSceneIndex());
}
