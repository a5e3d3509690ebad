#pragma once

#include "minigames/runs/ArcadeManager.h"
#include "platform/core/StaticState.h"

namespace JumpUp {

// The climber's arcade run manager, for a scene that wants the arcade bookkeeping instead of
// MinigamesManager: heights to one decimal, the turtle left in place but unable to touch
// anything at game over, and a restart that keeps time stopped until the next StartGame.
class Manager : public ArcadeManager {
public:
    Manager() : ArcadeManager(1) { (void)kResets; }

    inline static engine::Ref<Manager> Instance;

    engine::Ref<engine::SceneObject> turtle;

    void OnStart() override;

protected:
    void AfterGameOver() override;
    bool RestartResumesTime() const override { return false; }

private:
    inline static const bool kResets = engine::StaticState::OnReset([] { Instance.Reset(); });
};

}  // namespace JumpUp
