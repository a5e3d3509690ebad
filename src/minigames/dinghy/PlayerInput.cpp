#include "minigames/dinghy/PlayerInput.h"

#include "minigames/dinghy/DinghyFeedback.h"
#include "minigames/dinghy/GameManager.h"
#include "minigames/runs/MinigamesManager.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/Body.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Screen.h"

using namespace engine;

void PlayerInput::OnStart() { playerRb = Object().GetComponent<Body>(); }

PlayerInput::Tap PlayerInput::ReadTap() const {
    // A press on a button belongs to the button: the start screen's ranking button must not hop.
    if (Input::GetMouseButtonDown(0) && !Input::PressTakenByUi())
        return Input::MousePosition().x < static_cast<float>(Screen::Width() / 2) ? Tap::One : Tap::Two;
    if (Input::GetKeyDown(Key::Left)) return Tap::One;
    if (Input::GetKeyDown(Key::Right)) return Tap::Two;
    return Tap::None;
}

void PlayerInput::OnUpdate() {
    PhysicsWorld& world = PhysicsWorld::Of(GetEngine());
    if (pushPending_ && world.StepIndex() != pushedAtStep_) pushPending_ = false;

    // One tap a frame at most: a key and a press in the same frame are one hop, not two.
    if (const Tap tap = ReadTap(); tap != Tap::None) {
        MinigamesManager* m = MinigamesManager::Instance();
        if (m && !m->gameStarted) {
            m->gameStarted = true;
        } else if (GameManager* gm = gameManager.Get()) {
            if (!pushPending_ && IsGround()) {
                pushPending_ = true;
                pushedAtStep_ = world.StepIndex();
                if (tap == Tap::One) gm->OnePointJump();
                else gm->DoubleJump();
            } else if (DinghyFeedback* f = DinghyFeedback::Instance()) {
                // Nothing happens in the air, but the player sees that the tap came too soon.
                f->TooSoon(GetTransform().Position());
            }
        }
    }

    if (GetTransform().Position().y < kWaterLine) {
        if (DinghyFeedback* f = DinghyFeedback::Instance()) f->Splash(GetTransform().Position());
        if (GameManager* gm = gameManager.Get()) gm->ToggleDeathPanel(RunEnd::Fell);
        if (!Object().IsRemoved()) GetEngine().Destroy(&Object());
    }
}

bool PlayerInput::IsGround() const {
    const Body* rb = playerRb.Get();
    const Vector3 p = GetTransform().Position();
    const Vector2 from = rb ? rb->Position() : Vector2{p.x, p.y};
    const auto hit = PhysicsWorld::Of(GetEngine()).RayCast({from.x, from.y - kProbeDrop}, {0.0f, -1.0f}, kProbeLength);
    return hit && hit->body != nullptr;
}

void PlayerInput::GameOver() {
    if (GameManager* gm = gameManager.Get()) gm->ToggleDeathPanel();
}
