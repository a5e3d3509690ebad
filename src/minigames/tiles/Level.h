#pragma once

namespace Project {

// One step of the run: how big the board is, how many angry faces it deals, and the run's total
// of correct taps that moves play on to the next step.
struct Level {
    int nextLevelScoreThreshold = 0;
    int gridDimensions = 2;
    int angryPopesCount = 1;

    int activeTiles() const { return gridDimensions * gridDimensions; }
};

}  // namespace Project
