#include "minigames/jumpup/DeadZone.h"

#include "platform/core/Engine.h"

namespace JumpUp {

namespace {
// How far the zone rises between sweeps: about a second of climbing.
constexpr float kSweepStep = 5.0f;
}  // namespace

void DeadZone::OnUpdate() {
    engine::SceneObject* turtle = Turtle.Get();
    if (!turtle) return;
    const float y = turtle->transform.Position().y;
    turtlePositionY = y;
    if (y > lastPositionY) {
        lastPositionY = y;
        GetTransform().SetPosition({0.0f, y - 10.0f, 0.0f});
        if (lastPositionY - sweptAt_ >= kSweepStep) {
            sweptAt_ = lastPositionY;
            SweepBelow(y - 10.0f);
        }
    }
}

// Coins and stage flags left under the zone can never be reached again; freeing them keeps a
// long climb's frame as cheap as its first stage's. (Ledges go on touching the zone.)
void DeadZone::SweepBelow(float zoneY) {
    for (const auto& o : GetEngine().Objects())
        if (!o->Parent() && !o->IsRemoved() && (o->name == "Coin" || o->name == "StagePoint(Clone)") &&
            o->transform.Position().y < zoneY)
            GetEngine().Destroy(o.get());
}

}  // namespace JumpUp
