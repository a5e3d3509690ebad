#pragma once

#include <vector>

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

class MinigamesManager;

// The buttons a minigame's start screen and game-over panel carry, bound as scene data to the run
// manager the same way in every minigame.
class RunButtons {
public:
    engine::Button* jackpot = nullptr;
    std::vector<engine::Button*> openRanking;  // the game-over panel's and the start screen's
    engine::Button* closeRanking = nullptr;
    engine::SceneObject* rankingPanel = nullptr;
    engine::Button* exit = nullptr;
    // None where the scene's own retry button already goes through the run manager.
    engine::Button* restart = nullptr;

    void Bind(MinigamesManager& manager) const;
};
