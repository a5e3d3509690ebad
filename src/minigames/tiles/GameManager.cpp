/*
 * Runs the tile game as a state machine stepped once per update. StartGame enters Start, which
 * sizes the board, deals the faces and refills the clock, then hands over to Play. Play drains the
 * clock and either returns to Start for the next level or falls to Lost, which reports the end.
 * Taps arrive separately through ReceiveResult, which changes the score and time that the next
 * Play step examines, and deals the faces again. CheckLevels runs first and trims the table, so
 * the level index used elsewhere stays valid.
 */
#include "minigames/tiles/GameManager.h"

#include "minigames/runs/MinigamesManager.h"
#include "minigames/tiles/TilesFeedback.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <string>

using namespace engine;

namespace Project {
namespace {

std::string LevelName(std::size_t index) { return "level " + std::to_string(index + 1); }

// What the run keeps after a bad entry: the levels before it, named for the log.
std::string KeptLevels(std::size_t kept) {
    return kept == 0 ? "no level is left to play" : "the run goes no further than " + LevelName(kept - 1);
}

}  // namespace

void GameManager::OnStart() { CheckLevels(); }

// A bad table must neither crash the board (more angry faces than tiles, more tiles than the
// scene holds) nor leave a level that can never be left or is skipped at once; the run keeps the
// levels before the first bad entry and says which one it was.
void GameManager::CheckLevels() {
    if (_levels.empty()) {
        LogError("Tiles: the scene has no levels; " + KeptLevels(0));
        return;
    }
    const std::size_t tileCount = _tiles.size();
    for (std::size_t i = 0; i < _levels.size(); ++i) {
        const Level& level = _levels[i];
        std::string problem;
        std::size_t kept = i;
        // Tested first: the later checks square the dimension and cast it to an unsigned type,
        // which needs a positive grid.
        if (level.gridDimensions < 1) {
            problem = "has a grid of " + std::to_string(level.gridDimensions) + " x " + std::to_string(level.gridDimensions);
        } else if (static_cast<std::size_t>(level.activeTiles()) > tileCount) {
            problem = "needs " + std::to_string(level.activeTiles()) + " tiles but the board has " + std::to_string(tileCount);
        } else if (level.angryPopesCount > level.activeTiles()) {
            problem = "deals " + std::to_string(level.angryPopesCount) + " angry faces on " +
                      std::to_string(level.activeTiles()) + " tiles";
        } else if (i + 1 < _levels.size()) {
            // Only a level with a further one uses its threshold, and the score only rises.
            const int before = i == 0 ? 0 : _levels[i - 1].nextLevelScoreThreshold;
            // Thresholds must climb strictly. With 5 then 5, the second level would already be met
            // at its first Play step; with 5 then 3 it could never be met, as the score is past 3.
            if (level.nextLevelScoreThreshold <= before) {
                problem = "has the threshold " + std::to_string(level.nextLevelScoreThreshold) + ", not above " +
                          (i == 0 ? std::string("the starting score 0") : LevelName(i - 1) + "'s " + std::to_string(before));
                kept = i + 1;  // its board is sound: it becomes the last level
            }
        }
        if (!problem.empty()) {
            LogError("Tiles: " + LevelName(i) + " " + problem + "; " + KeptLevels(kept));
            _levels.resize(kept);
            return;
        }
    }
}

void GameManager::StartGame() {
    // With no levels the state stays StartMenu, so StateUpdate never indexes the empty table.
    if (_levels.empty()) return;
    _state = State::Start;
}

void GameManager::StateUpdate() {
    switch (_state) {
        case State::Start:
            // EnableTiles comes before Shuffle, which deals only to the number of tiles it sets.
            EnableTiles();
            Shuffle();
            _state = State::Play;
            _timeLeft = _maxTime;
            break;
        case State::Play:
            _timeLeft -= Time::DeltaTime();
            // The last level has no successor, so its threshold is ignored and play goes on until
            // time runs out.
            if (_levels[static_cast<std::size_t>(_currentLevel)].nextLevelScoreThreshold == _score &&
                static_cast<std::size_t>(_currentLevel) + 1 < _levels.size()) {
                ++_currentLevel;
                _state = State::Start;
                if (TilesFeedback* f = _feedback.Get()) f->NewLevel(_currentLevel);
            }
            // Strictly below zero: a penalty is clamped to 0, so the loss shows up after a later
            // frame's subtraction.
            if (_timeLeft < 0.0f) _state = State::Lost;
            break;
        case State::Lost: {
            SceneObject* over = _overMenu.Get();
            // Lost is visited every frame; once the panel is active, the end is not reported
            // again.
            if (over && !over->ActiveSelf()) {
                if (MinigamesManager* m = MinigamesManager::Instance()) m->GameOver();
                if (TilesFeedback* f = _feedback.Get()) f->End();
            }
            break;
        }
        case State::StartMenu:
            break;
    }
}

void GameManager::EnableTiles() {
    const int d = _levels[static_cast<std::size_t>(_currentLevel)].gridDimensions;
    // Consecutive levels of the same size keep their layout and active tiles.
    if (_activeTiles == d * d) return;
    if (GridLayout* grid = _gridLayoutGroup.Get()) grid->fixedColumnCount = d;
    _activeTiles = d * d;
    for (std::size_t i = 0; i < _tiles.size(); ++i) {
        Tile* tile = _tiles[i].Get();
        if (!tile) continue;
        // A 3 x 3 level shows indices 0 to 8 and hides the rest.
        if (static_cast<int>(i) >= _activeTiles)
            tile->Object().SetActive(false);
        else if (!tile->Object().ActiveSelf())
            tile->Object().SetActive(true);
    }
}

void GameManager::Shuffle() {
    if (_levels.empty() || _tileContentSO.tileHappy.empty() || _tileContentSO.tileAngry.empty()) return;
    const std::size_t inPlay = std::min(static_cast<std::size_t>(std::max(_activeTiles, 0)), _tiles.size());
    _happy.clear();
    _angry.clear();
    for (std::size_t i = 0; i < inPlay; ++i) _happy.push_back(_tiles[i].Get());
    const int angry = _levels[static_cast<std::size_t>(_currentLevel)].angryPopesCount;
    // Draws without replacement: each pick moves from happy to angry, so no tile is chosen twice.
    // Four tiles with one angry face leave three happy.
    for (int n = 0; n < angry && !_happy.empty(); ++n) {
        const int k = Random::Range(0, static_cast<int>(_happy.size()));
        _angry.push_back(_happy[static_cast<std::size_t>(k)]);
        _happy.erase(_happy.begin() + k);
    }
    for (Tile* t : _happy)
        if (t) t->Flip(_tileContentSO.tileHappy.front());
    for (Tile* t : _angry)
        if (t) t->Flip(_tileContentSO.tileAngry.front());
}

// The flag is passed by value, which matters because Shuffle replaces the tapped tile's content
// before this returns.
void GameManager::ReceiveResult(bool isAngry) {
    if (isAngry) {
        _timeLeft += _timeReward;
        ++_score;
        if (MinigamesManager* m = MinigamesManager::Instance()) {
            m->money += 2;
            m->score += 1.0f;
            m->UpdateFields();
        }
    } else {
        _timeLeft -= _timePenalty;
    }
    // Rewards can't overfill the clock: with a maximum of 10, 9 left and a reward of 3, it stops
    // at 10.
    _timeLeft = std::clamp(_timeLeft, 0.0f, std::max(_maxTime, 0.0f));
    Shuffle();
    if (TilesFeedback* f = _feedback.Get()) f->Answer(isAngry);
}

}  // namespace Project
