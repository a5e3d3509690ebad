#pragma once

#include <functional>
#include <optional>

namespace engine {
class Engine;
}  // namespace engine

// How a run's scene is left, and the run's pay with it: the coins and the happiness go to the
// save, and, for a manager that `tellsAccount`, the new balance to a signed-in player's account.
// The first Exit or Restart wins: the scene is on its way out, and a second press in the same
// frame (a button and the back key, or two buttons) must neither pay nor load again.
class RunLeaving {
public:
    explicit RunLeaving(bool tellsAccount) : tellsAccount_(tellsAccount) {}

    // Pays `coins`, goes home and lets time run again.
    void Exit(engine::Engine& engine, int coins);
    // Pays `coins` and loads the scene again; `resumeTime` lets time run first.
    void Restart(engine::Engine& engine, int coins, bool resumeTime);
    // The phone's back button (Escape). It never throws a run's pay away: during a run
    // (`started`) it calls `endRun`, so the game-over board shows and the player chooses; on that
    // board (`over`) it leaves as Exit does. Before a run there is nothing to pay and it goes home.
    // A press that comes just after the run ended by itself (the turtle fell as the player reached
    // for back) was meant for the run: it lands on the panel, with its jackpot and Restart, rather
    // than leaving it.
    void Back(engine::Engine& engine, bool started, bool over, const std::function<void()>& endRun, int coins);
    // The run has just ended and its panel shows.
    void RunEnded();

    // Quicker than anyone reads a panel and decides, slower than a press already on its way.
    static constexpr double kBackGuardSeconds = 0.75;

private:
    // Leaves home, paying `coins` when there is a run to pay for.
    void GoHome(engine::Engine& engine, std::optional<int> coins);
    // The coins and the happiness are one pay: a save that takes one and refuses the other would
    // leave the player half paid. When the save refuses them nothing changes, a warning is
    // logged, and the account is not told of a balance the save does not hold.
    void Pay(int coins) const;

    bool tellsAccount_;
    bool leaving_ = false;
    double endedAt_ = -1.0;  // real seconds: the skate's panel stands in stopped game time
};
