#pragma once

#include "minigames/tiles/Level.h"

#include <vector>

namespace engine {
class Engine;
}

namespace Project {

// Everything about the tile game's scene that is not behaviour: the level table, the clock, what
// an answer is worth, and how many tile objects the board holds.
struct TilesTuning {
    std::vector<Level> levels = {
        {5, 2, 1},  {12, 3, 1}, {20, 3, 2},  {30, 4, 2},       {42, 4, 3},
        {56, 4, 4}, {72, 5, 3}, {90, 5, 4}, {1000000, 5, 5},  // the last threshold is out of reach
    };
    float maxTime = 10.0f;
    float timePenalty = 2.0f;
    float timeReward = 0.5f;
    int tileObjects = 25;  // enough for the largest grid
};

}  // namespace Project

// The tile game's scene (build index 6).
void BuildTilesScene(engine::Engine& engine);
// The same scene with other scene data: the bad-table checks and the tuning runs load it so.
void BuildTilesSceneWith(engine::Engine& engine, const Project::TilesTuning& tuning);
