#include "minigames/jet/AddScore.h"

#include "minigames/runs/MinigamesManager.h"

namespace TurtleJet {

void AddScore::OnTriggerEnter(const engine::Contact& c) {
    // The wall's own pillars touch the gap's edges; only a body flying in counts.
    MinigamesManager* m = MinigamesManager::Instance();
    if (!m || !c.otherBody) return;
    m->score += 1.0f;
    m->money += 3;
    m->UpdateFields();
}

}  // namespace TurtleJet
