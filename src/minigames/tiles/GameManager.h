#pragma once

#include "foundation/ProjectUtilities/Singleton.h"
#include "minigames/tiles/Level.h"
#include "minigames/tiles/Tile.h"
#include "minigames/tiles/TileContentSO.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/LayoutGroup.h"

#include <string>
#include <vector>

namespace Project {

class TilesFeedback;
struct SceneWiring;

// The tile game's rules: the board of the current level, the time that runs down, what a tap
// is worth, the level changes and the end of the run. Score, coins and the end panel go through
// the scene's run manager.
class GameManager : public Utilities::Singleton<GameManager> {
public:
    enum class State : int { StartMenu = 0, Lost = 1, Play = 2, Start = 3 };

    void StartGame();
    void ReceiveResult(bool isAngry);

    float TimeLeft() const { return _timeLeft; }
    float MaxTime() const { return _maxTime; }

    State CurrentState() const { return _state; }
    int CurrentLevel() const { return _currentLevel; }
    int Score() const { return _score; }
    int ActiveTiles() const { return _activeTiles; }
    float TimePenalty() const { return _timePenalty; }
    float TimeReward() const { return _timeReward; }
    // The levels the run can reach: the authored table, cut short at the first bad entry.
    const std::vector<Level>& Levels() const { return _levels; }
    const std::vector<engine::Ref<Tile>>& Tiles() const { return _tiles; }

    void OnStart() override;
    void OnUpdate() override { StateUpdate(); }

private:
    friend struct SceneWiring;

    void StateUpdate();
    void EnableTiles();
    void Shuffle();
    void CheckLevels();

    std::vector<engine::Ref<Tile>> _tiles;
    engine::Ref<engine::GridLayout> _gridLayoutGroup;
    int _activeTiles = 0;
    TileContentSO _tileContentSO;
    std::vector<Level> _levels;
    int _currentLevel = 0;
    int _score = 0;
    float _timeLeft = 0.0f;
    float _maxTime = 0.0f;
    float _timePenalty = 0.0f;
    float _timeReward = 0.0f;
    engine::Ref<engine::SceneObject> _overMenu;
    State _state = State::StartMenu;
    engine::Ref<TilesFeedback> _feedback;

    // Scratch lists of Shuffle, kept so a tap allocates nothing.
    std::vector<Tile*> _happy;
    std::vector<Tile*> _angry;
};

}  // namespace Project
