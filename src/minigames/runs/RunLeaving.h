#pragma once

#include <functional>

namespace engine {
class Engine;
}  // namespace engine

// How a run's scene is left. The first Exit or Restart wins: the scene is on its way out, and a
// second press in the same frame (a button and the back key, or two buttons) must neither pay
// nor load again. `pay` hands the run's coins to the player.
class RunLeaving {
public:
    // Pays, goes home and lets time run again.
    void Exit(engine::Engine& engine, const std::function<void()>& pay);
    // Pays and loads the scene again; `resumeTime` lets time run first.
    void Restart(engine::Engine& engine, const std::function<void()>& pay, bool resumeTime);
    // The phone's back button (Escape). It never throws a run's pay away: during a run
    // (`started`) it calls `endRun`, so the game-over board shows and the player chooses; on that
    // board (`over`) it leaves as Exit does. Before a run there is nothing to pay and it goes home.
    // A press that comes just after the run ended by itself (the turtle fell as the player reached
    // for back) was meant for the run: it lands on the panel, with its jackpot and Restart, rather
    // than leaving it.
    void Back(engine::Engine& engine, bool started, bool over, const std::function<void()>& endRun,
              const std::function<void()>& pay);
    // The run has just ended and its panel shows.
    void RunEnded();

    // Quicker than anyone reads a panel and decides, slower than a press already on its way.
    static constexpr double kBackGuardSeconds = 0.75;

    // The coins and the happiness are one pay: a save that takes one and refuses the other would
    // leave the player half paid. False, with a warning and nothing changed, when the save
    // refused them.
    static bool Pay(int coins);

private:
    bool leaving_ = false;
    double endedAt_ = -1.0;  // real seconds: the skate's panel stands in stopped game time
};
