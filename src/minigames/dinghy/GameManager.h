#pragma once

#include "minigames/runs/RunSummary.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Vector3.h"

#include <vector>

namespace engine {
class Body;
}

class Dinghy;
class PlayerInput;
class TimeBonus;

// The hop game's manager. The turtle never moves sideways: a hop pushes it up and slides the
// row of dinghies and the bonuses above them left under it, one or two places at a time.
class GameManager : public engine::Component {
public:
    // The force of a hop, spread over one physics step; the turtle's mass decides its height.
    static constexpr float kHopForce = 100.0f;
    // How long after the push the row jumps, so the turtle is clear of the deck it leaves.
    static constexpr float kMoveDelay = 0.05f;

    std::vector<engine::Ref<Dinghy>> dinghies;
    std::vector<engine::Ref<TimeBonus>> bonuses;
    engine::Ref<PlayerInput> player;
    int points = 0;
    int jumpCount = 0;
    engine::Ref<engine::SceneObject> deathPanel;
    engine::Ref<engine::Body> playerRigidBody;
    engine::Vector3 jumpDir{-1.0f, 0.0f, 0.0f};
    engine::Vector3 offset{-0.1f, 0.0f, 0.0f};

    void OnStart() override;

    void OnePointJump() { Jump(1); }
    void DoubleJump() { Jump(2); }
    void ToggleDeathPanel(RunEnd why = RunEnd::Unsaid);

private:
    void Jump(int distance);
    void CollectLists();
    engine::Routine Move(engine::Ref<engine::Body> rb, int distance);
    void UpdateScoreText();
};
