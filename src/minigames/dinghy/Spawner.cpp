/*
 * Fills the row by numbered places. SpawnAttempt decides by chance whether place `counter` is a
 * dinghy or a gap, and PlacePosition turns that number into a position using the manager's
 * jumpCount. OnCreate warms the pool and makes the first attempts, then OnUpdate makes at most one
 * a frame while the list is under kRowLength.
 */
#include "minigames/dinghy/Spawner.h"

#include "minigames/dinghy/Dinghy.h"
#include "minigames/dinghy/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/physics/Body.h"

using namespace engine;

void Spawner::OnCreate() {
    gameManager = Object().GetComponent<GameManager>();
    counter = 0;
    spawnOffset = {1.1f, 0.0f, 0.0f};
    // Starting as if a gap had just been left forces place 0 to be a dinghy, so there is a deck at
    // the start position.
    isHoleBetweenDinghy = true;
    startPositionForSpawn = {-6.0f, -1.5f, 0.0f};
    dinghies.clear();
    dinghies.reserve(kRowLength + 1);

    Engine& engine = GetEngine();
    Ref<Spawner> self(this);
    pool_.emplace(ObjectPool<SceneObject*>::Callbacks{
                      .create =
                          [&engine, self] {
                              SceneObject& d = engine.Spawn(self->dinghyTemplate);
                              d.SetActive(false);
                              return &d;
                          },
                      .onTake = [](SceneObject* d) { d->SetActive(true); },
                      .onReturn = [](SceneObject* d) { d->SetActive(false); },
                      .onDiscard = [&engine](SceneObject* d) { engine.Destroy(d); },
                  },
                  pooledDinghies, pooledDinghies);
    if (dinghyTemplate) {
        std::vector<SceneObject*> warm;
        // All are taken before any is returned; returning each at once could hand the same object
        // out again instead of making the full number.
        for (std::size_t i = 0; i < pooledDinghies; ++i) warm.push_back(pool_->Take());
        for (SceneObject* d : warm) pool_->Return(d);
    }
    for (int i = 0; i < kFirstAttempts; ++i) SpawnAttempt();
}

void Spawner::OnUpdate() {
    if (dinghies.size() < kRowLength) SpawnAttempt();
}

Vector3 Spawner::PlacePosition(int n) const {
    const int moved = gameManager ? gameManager->jumpCount : 0;
    // With 5 places hopped, place 12 is at -6.0 + 1.1 x (12 - 5) = 1.7.
    return startPositionForSpawn + Vector3{spawnOffset.x * static_cast<float>(n - moved), 0.0f, 0.0f};
}

void Spawner::SpawnAttempt() {
    if (!dinghyTemplate) return;
    if (Random::Range(0, 2) == 1) {
        // A second gap in a row is refused without using up the place: counter stays, and a later
        // attempt rolls for it again.
        if (isHoleBetweenDinghy) return;
        isHoleBetweenDinghy = true;
        counter += 1;
        return;
    }
    const Vector3 at = PlacePosition(counter);
    SceneObject* d = pool_->Take();
    d->transform.SetPosition(at);
    d->transform.SetRotation(0.0f);
    // The body follows its transform at the next step; the row's hop moves it through the body,
    // so it has to be where the place is from the start.
    if (auto* body = d->GetComponent<Body>()) body->SetPosition({at.x, at.y});
    dinghies.emplace_back(d->GetComponent<Dinghy>());
    BonusAttempts(at);
    isHoleBetweenDinghy = false;
    counter += 1;
}

void Spawner::BonusAttempts(Vector3 p) {
    SpawnOptions above;
    above.position = p + Vector3{0.0f, 1.0f, 0.0f};
    above.rotation = 0.0f;
    // A chance of 30 passes on rolls from 70 up. The coin below has its own roll, so one dinghy
    // can carry both, at the same spot.
    if (Random::Range(0, 100) >= 100 - timeBonusChance && timeBonusTemplate) GetEngine().Spawn(timeBonusTemplate, above);
    if (Random::Range(0, 100) >= 50 && moneyBonusTemplate) GetEngine().Spawn(moneyBonusTemplate, above);
}

void Spawner::Release(Dinghy& dinghy) {
    if (!dinghies.empty()) dinghies.pop_back();
    if (pool_) pool_->Return(&dinghy.Object());
}
