#pragma once

#include "minigames/runs/ArcadeManager.h"
#include "platform/core/StaticState.h"

namespace Skate {

// The skate runner's run manager. It turns the screen to landscape for its scene, shows whole
// points, and at game over stops both spawners; Restart lets time run again before reloading.
class Manager : public ArcadeManager {
public:
    Manager() : ArcadeManager(0) { (void)kResets; }

    // The manager of the loaded scene, from its start on.
    inline static engine::Ref<Manager> Instance;

    void OnStart() override;

protected:
    void AfterGameOver() override;
    bool RestartResumesTime() const override { return true; }

private:
    inline static const bool kResets = engine::StaticState::OnReset([] { Instance.Reset(); });
};

}  // namespace Skate
