/*
 * Turns one hop into motion and score. Jump starts a delayed Move for each dinghy and bonus it
 * finds, pushes the turtle up at once and raises two counters that mean different things: points
 * counts hops, jumpCount counts places. Spawner places new dinghies by jumpCount and the timer
 * drains faster as it grows, so it has to keep step with how far the row really slides.
 */
#include "minigames/dinghy/GameManager.h"

#include "minigames/dinghy/Dinghy.h"
#include "minigames/dinghy/DinghyFeedback.h"
#include "minigames/dinghy/PlayerInput.h"
#include "minigames/dinghy/TimeBonus.h"
#include "minigames/runs/MinigamesManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/Body.h"

using namespace engine;

void GameManager::OnStart() {
    CollectLists();
    if (PlayerInput* p = player.Get()) playerRigidBody = p->Object().GetComponent<Body>();
    UpdateScoreText();
}

void GameManager::CollectLists() {
    dinghies.clear();
    for (Dinghy* d : GetEngine().FindObjectsOfType<Dinghy>()) dinghies.emplace_back(d);
    bonuses.clear();
    for (TimeBonus* b : GetEngine().FindObjectsOfType<TimeBonus>()) bonuses.emplace_back(b);
}

void GameManager::Jump(int distance) {
    // Gathered again on each hop, because dinghies and bonuses come and go during a run.
    CollectLists();
    for (const Ref<Dinghy>& d : dinghies)
        if (d) StartRoutine(Move(d->Object().GetComponent<Body>(), distance));
    for (const Ref<TimeBonus>& b : bonuses)
        if (b) StartRoutine(Move(b->Object().GetComponent<Body>(), distance));
    if (Body* rb = playerRigidBody.Get()) rb->AddForce({0.0f, kHopForce}, ForceMode::Force);
    points += 1;
    // Raised now, though the bodies move only after kMoveDelay. A dinghy spawned in between is
    // already placed for the finished hop and has no Move of its own, so it isn't shifted twice.
    jumpCount += distance;
    UpdateScoreText();
    if (DinghyFeedback* f = DinghyFeedback::Instance(); f && playerRigidBody)
        f->Hopped(playerRigidBody->GetTransform().Position(), distance);
}

Routine GameManager::Move(Ref<Body> rb, int distance) {
    co_await Wait(kMoveDelay);
    Body* body = rb.Get();
    // A bonus taken while the turtle was up, or a dinghy gone past the edge, has nothing to move.
    if (!body || body->IsRemoved() || !body->Object().ActiveInHierarchy()) co_return;
    // One place is -1.0 - 0.1 = -1.1 units, a double hop -2.2. This must match Spawner's
    // spawnOffset of 1.1, or new dinghies would not line up with the row.
    const Vector3 step = (jumpDir + offset) * static_cast<float>(distance);
    const Vector2 at = body->Position();
    body->SetPosition({at.x + step.x, at.y + step.y});
}

void GameManager::UpdateScoreText() {
    if (MinigamesManager* m = MinigamesManager::Instance()) {
        m->score = static_cast<float>(points);
        m->UpdateFields();
    }
}

void GameManager::ToggleDeathPanel(RunEnd why) {
    if (MinigamesManager* m = MinigamesManager::Instance()) m->GameOver(why);
}
