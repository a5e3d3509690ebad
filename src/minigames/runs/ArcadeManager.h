#pragma once

#include "minigames/runs/JackpotWheel.h"
#include "minigames/runs/RunLeaving.h"
#include "minigames/runs/RunSummary.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

#include <string>
#include <vector>

// What the two arcade run managers share: live score and coins, a best score kept in the save,
// the game-over board, the coin jackpot and paying out on leaving. Unlike MinigamesManager they
// stop game time at game over and know nothing of rankings, the cloud or ads. Each minigame's
// own `Manager` says how its score reads and what else game over and a restart do.
class ArcadeManager : public engine::Component {
public:
    // --- scene data
    std::vector<engine::Ref<engine::Text>> Score;         // 0 live, 1 on the board
    std::vector<engine::Ref<engine::Text>> ClaimedCoins;  // 0 live, 1 on the board
    engine::Ref<engine::SceneObject> Scoreboard;

    float score = 0.0f;
    int Coins = 0;
    bool gameStarted = false;

    std::string higscoreBoardName;
    std::vector<engine::Ref<engine::SceneObject>> objectsToHideOnstart;
    engine::Ref<engine::SceneObject> jackpotPanel;
    engine::Ref<engine::Text> allCoins;
    engine::Ref<engine::Text> startCoins;
    engine::Ref<engine::Text> multiplyBy;
    // The board's lines beside the score: why the run ended, the best, the coins to be paid.
    RunSummary summary;

    void OnStart() override;

    void StartGame();
    void UpdateFields();
    void GameOver() { GameOver(RunEnd::Unsaid); }
    void GameOver(RunEnd why);
    void JackPot();
    void Exit();
    void Restart();
    // The phone's back button (Escape): during a run it ends the run, so the board shows and the
    // player chooses; on the board it leaves as Exit does. Before a run there is nothing to pay.
    void Back();

    bool Over() const { return over_; }
    int JackpotMultiplier() const { return wheel_.Multiplier(); }
    float JackpotWait() const { return wheel_.Wait(); }

protected:
    explicit ArcadeManager(int scoreDecimals) : scoreDecimals_(scoreDecimals) {}
    // After game time has stopped at game over.
    virtual void AfterGameOver() {}
    // Whether Restart lets time run again before the scene reloads.
    virtual bool RestartResumesTime() const = 0;

private:
    int scoreDecimals_;
    bool over_ = false;
    RunLeaving leaving_{/*tellsAccount=*/false};
    JackpotWheel wheel_;
};
