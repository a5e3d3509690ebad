/*
 * Feeds the food catch with falling items taken from one pool per kind. At start the pictures go
 * into one table, the pools are filled with copies, and a routine begins that drops one item per
 * interval while a run is on, choosing kind and picture at random. A second routine lays a line of
 * coins across the top. Both get their items through Take, so collision filter, name and starting
 * pose are set in one place, and RemoveItem later brings an item back to its pool.
 */
#include "minigames/foodcatch/FoodSpawn.h"

#include "minigames/foodcatch/CatchFeedback.h"
#include "minigames/foodcatch/PooledItem.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

using namespace engine;

namespace FoodCatch {
namespace {

// Falling items only ever meet the turtle and the floor. Without this, hundreds of overlapping
// items at the fastest drop rate would pair up with each other in every physics step.
constexpr std::uint16_t kItemCategory = 0x0002;

void KeepApartFromOtherItems(SceneObject& item) {
    Collider* c = item.GetComponent<Collider>();
    b2Fixture* f = c ? c->Native() : nullptr;
    // An item without a collider, or whose collider has no fixture yet, is left as it is.
    if (!f) return;
    b2Filter filter = f->GetFilterData();
    filter.categoryBits = kItemCategory;
    // The mask comes to 0xFFFD. Box2D wants each fixture's mask to hold the other's category, so
    // two items (0x0002) are filtered apart while the default category 0x0001 still passes.
    filter.maskBits = static_cast<std::uint16_t>(0xFFFF & ~kItemCategory);
    f->SetFilterData(filter);
}

// The table and the random pick both use this count, so they agree on how many pictures there are:
// a list of 250 counts as 200 in each.
int Pictures(const std::vector<SpritePtr>& list) {
    return static_cast<int>(std::min<std::size_t>(list.size(), FoodSpawn::kMaxPictures));
}

}  // namespace

void FoodSpawn::OnCreate() {
    for (auto& row : Sprites) row.fill(nullptr);
    objectName = {"Food", "Soap", "Coin"};
    // A height of 6.5 is 1.5 units above the top of a view whose half height is 5, so the coins of
    // a wave appear out of sight.
    start = {-2.5f, 6.5f, 0.0f};
    end = {2.5f, 6.5f, 0.0f};
}

void FoodSpawn::BuildPictureTable() {
    Sprites[kCoin][0] = Coin;
    // A list longer than the table would write past it; the extra pictures are never drawn.
    for (int k = 0; k < Pictures(FoodSprites); ++k) Sprites[kFood][static_cast<std::size_t>(k)] = FoodSprites[static_cast<std::size_t>(k)];
    for (int k = 0; k < Pictures(SoapSprites); ++k) Sprites[kSoap][static_cast<std::size_t>(k)] = SoapSprites[static_cast<std::size_t>(k)];
}

void FoodSpawn::OnStart() {
    BuildPictureTable();
    time = 1.0f;
    nextspawn = 1.0f;
    nextwave = 10;
    // Just the x of these two corners is read later, as the left and right limits of a drop.
    if (Camera* cam = Camera::Main()) {
        cameraBoundsmin = cam->ViewportToWorldPoint({0.0f, 0.0f, cam->nearClipPlane});
        cameraBoundsmax = cam->ViewportToWorldPoint({1.0f, 0.0f, cam->nearClipPlane});
    }
    FillPools();
    StartRoutine(SpawnFood());
}

// Takes all copies of a kind before giving one back. With an early return the pool could hand the
// same object out again, and fewer than pooledCopies would be made.
void FoodSpawn::FillPools() {
    for (std::size_t kind = 0; kind < pools_.size(); ++kind) {
        const Template source = ItemToSpawn[kind];
        Engine* engine = &GetEngine();
        pools_[kind] = std::make_unique<ObjectPool<SceneObject*>>(
            ObjectPool<SceneObject*>::Callbacks{.create =
                 [engine, source, this, kind] {
                     // The slot in pools_ is read when a copy is made, not when this lambda is, so
                     // the pool has to be stored there before the first Take. Remember follows the
                     // spawn at once, while the copy still has the template's pose.
                     SceneObject& copy = engine->Spawn(source);
                     auto* pooled = copy.AddComponent<PooledItem>();
                     pooled->pool = pools_[kind].get();
                     pooled->Remember();
                     return &copy;
                 },
             .onTake = [](SceneObject* o) {
                 if (auto* pooled = o->GetComponent<PooledItem>()) pooled->Restore();
                 o->SetActive(true);
             },
             .onReturn = [](SceneObject* o) { o->SetActive(false); },
             .onDiscard = [engine](SceneObject* o) { engine->Destroy(o); }},
            static_cast<std::size_t>(pooledCopies[kind]), static_cast<std::size_t>(pooledCopies[kind]));
        ObjectPool<SceneObject*>* pool = pools_[kind].get();
        std::vector<SceneObject*> made;
        made.reserve(static_cast<std::size_t>(pooledCopies[kind]));
        for (int i = 0; i < pooledCopies[kind]; ++i) {
            SceneObject* o = pool->Take();
            // Side by side far off the view for their one frame out, so they meet nothing.
            o->transform.SetPosition({100.0f + 2.0f * static_cast<float>(i), 100.0f * static_cast<float>(kind + 1), 0.0f});
            made.push_back(o);
        }
        StartRoutine(ReturnOnceStarted(static_cast<int>(kind), std::move(made)));
    }
}

// Copies go back only after a frame out, when their components have started: a component that
// waits to start on an inactive object is looked at again in every frame for as long as it waits.
Routine FoodSpawn::ReturnOnceStarted(int kind, std::vector<SceneObject*> made) {
    // The list is a by-value parameter, so it lives in the routine's own frame and outlasts the
    // loop in FillPools that built it.
    co_await NextFrame();
    for (SceneObject* o : made) pools_[static_cast<std::size_t>(kind)]->Return(o);
}

SceneObject& FoodSpawn::Take(int kind) {
    SceneObject& item = *pools_[static_cast<std::size_t>(kind)]->Take();
    KeepApartFromOtherItems(item);
    // Turtle::Touch decides what was caught by this name, so it must match the strings compared
    // there.
    item.name = objectName[static_cast<std::size_t>(kind)];
    return item;
}

Routine FoodSpawn::SpawnFood() {
    while (true) {
        MinigamesManager* m = manager.Get();
        if (m && m->gameStarted) {
            // A roll of 0 to 3 gives soap, 4 or 5 a coin, and 6 or more food.
            const int r = Random::Range(0, 15);
            if (r <= 3) {
                itemid = kSoap;
                randomNbr = Random::Range(0, Pictures(SoapSprites));
            } else if (r >= 6) {
                itemid = kFood;
                randomNbr = Random::Range(0, Pictures(FoodSprites));
            } else {
                itemid = kCoin;
                randomNbr = 0;
            }
            SceneObject& copy = Take(itemid);
            if (SceneObject* point = spawnpoint.Get()) {
                point->transform.SetPosition({Random::Range(cameraBoundsmin.x, cameraBoundsmax.x), 6.5f, 0.0f});
                copy.transform.SetPosition(point->transform.Position());
            }
            // The pool has just set the spin to zero, so this push starts from rest and does not
            // add to the last fall's.
            if (auto* body = copy.GetComponent<Body>()) body->AddTorque(0.3f, ForceMode::Impulse);
            ObjSprite = Sprites[static_cast<std::size_t>(itemid)][static_cast<std::size_t>(randomNbr)];
            if (auto* look = copy.GetComponent<SpriteRenderer>()) look->sprite = ObjSprite;
            // The pause shrinks by a hundredth of a second per point: with nextspawn at 1, a score
            // of 30 waits 0.7 s. Before a run starts it stays at the 1 s set in OnStart.
            time = nextspawn - m->score / 100.0f;
            if (m->score == static_cast<float>(nextwave)) {
                StartRoutine(Wave());
                nextwave += 10;
            }
        }
        co_await Wait(time);
    }
}

Routine FoodSpawn::Wave() {
    SceneObject* wave = spawnwave.Get();
    if (!wave) co_return;
    if (CatchFeedback* f = feedback.Get()) f->CoinWave();
    wave->transform.SetPosition(start);
    while (true) {
        // Asked for again in each frame, since the object may have gone while the routine was
        // waiting.
        wave = spawnwave.Get();
        if (!wave) co_return;
        const Vector3 p = wave->transform.Position();
        const Vector3 to = end - p;
        const float left = std::sqrt(to.x * to.x + to.y * to.y + to.z * to.z);
        const float step = 10.0f * GetEngine().DeltaTime();
        // Moves 10 units a second and lands exactly on the end instead of overshooting. The 5
        // units take about half a second, so at 60 frames a second roughly 30 coins are laid, one
        // a frame.
        wave->transform.SetPosition(left <= step || left == 0.0f ? end : p + to * (step / left));

        SceneObject& coin = Take(kCoin);
        coin.transform.SetPosition(wave->transform.Position());
        if (auto* look = coin.GetComponent<SpriteRenderer>()) look->sprite = Coin;
        coin.name = "Coin";
        coin.transform.SetLocalScale({0.5f, 0.5f, 1.0f});

        const Vector3 rest = end - wave->transform.Position();
        if (std::sqrt(rest.x * rest.x + rest.y * rest.y + rest.z * rest.z) < 0.00001f) co_return;
        co_await NextFrame();
    }
}

}  // namespace FoodCatch
