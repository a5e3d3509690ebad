#include "minigames/jumpup/Enemy.h"

#include "minigames/runs/MinigamesManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"

#include <algorithm>

using namespace engine;

namespace JumpUp {
namespace {

struct Box {
    float left, right, bottom, top;
};

Box WorldBox(const BoxCollider& box) {
    const Vector3 at = box.GetTransform().Position();
    const Vector2 c{at.x + box.Offset().x, at.y + box.Offset().y};
    const Vector2 half = box.Size() * 0.5f;
    return {c.x - half.x, c.x + half.x, c.y - half.y, c.y + half.y};
}

// The physics engine reports a touch a hair's breadth before the shapes meet (its contact skin),
// so the boxes themselves have to overlap by more than that.
constexpr float kSkin = 0.02f;

}  // namespace

void Enemy::Touch(const Contact& c) {
    if (!c.other || c.other->name != "Turtle" || c.relativeVelocity.y > 0.0f) return;
    const auto* mine = Object().GetComponent<BoxCollider>();
    const auto* theirs = dynamic_cast<const BoxCollider*>(c.otherCollider);
    if (mine && theirs) {
        const Box snail = WorldBox(*mine), turtle = WorldBox(*theirs);
        // A turtle that was already level with the snail when they met has only brushed its side
        // (falling past it, or the ledge swinging the snail into it), and falls on. The touch is
        // found at the start of a physics step and handed over after it, so the turtle has moved
        // on twice since its feet were last clear of the snail's top.
        const float feetBefore = turtle.bottom - 2.0f * c.relativeVelocity.y * Engine::kFixedDeltaTime;
        const float across = std::min(snail.right, turtle.right) - std::max(snail.left, turtle.left);
        if (across <= kSkin || feetBefore < snail.top - kSkin) return;
    }
    if (MinigamesManager* m = MinigamesManager::Instance()) m->GameOver(RunEnd::Crashed);
}

}  // namespace JumpUp
