#pragma once

#include "foundation/StaticInstance.h"
#include "minigames/runs/JackpotWheel.h"
#include "minigames/runs/RunLeaving.h"
#include "minigames/runs/RunSummary.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <string>
#include <utility>
#include <vector>

// The run manager every minigame scene but the skate runner carries. The minigame's own objects
// raise `score` and `money`, read `gameStarted` and call StartGame, UpdateFields and GameOver;
// everything common to all runs lives here: the texts, the best score, the jackpot, the ranking
// list and paying the run out when the player leaves.
class MinigamesManager : public foundation::StaticInstance<MinigamesManager> {
public:
    // --- scene data
    std::string gameName;
    std::vector<engine::Ref<engine::Button>> globalRankingButton;
    engine::Ref<engine::SceneObject> turtle;
    std::vector<engine::Ref<engine::Text>> scoreText;  // 0 live, 1 game-over panel
    std::vector<engine::Ref<engine::Text>> moneyText;  // 0 live, 1 before the jackpot, 2 after it
    engine::Ref<engine::Text> highscore;

    float score = 0.0f;
    int money = 0;
    bool gameStarted = false;

    engine::Ref<engine::SceneObject> gameOverPanel;
    engine::Ref<engine::SceneObject> jackpotPanel;
    engine::Ref<engine::Text> multiplyText;
    engine::Ref<engine::SceneObject> gridTransform;
    engine::Template listTemplate;
    // The panel's lines beside the score: why the run ended, the best, the coins to be paid.
    RunSummary summary;
    // Why a run ends when the minigame's objects do not say.
    RunEnd endsBy = RunEnd::Unsaid;

    void OnStart() override;

    void StartGame();
    void UpdateFields();
    void GameOver() { GameOver(endsBy); }
    void GameOver(RunEnd why);
    void JackPot();
    void LoadGlobalRanking();
    void Exit();
    void Restart();
    // The phone's back button (Escape). It never throws a run's pay away: during a run it ends
    // the run, so the game-over panel shows and the player chooses; on that panel it leaves as
    // Exit does. Before a run has started there is nothing to pay and it simply goes home.
    void Back();

    // The board's answer to LoadGlobalRanking: (display name, value) in delivery order, which is
    // ascending by value. Public so the cloud's continuation (and tests) can hand it over. The
    // player's own row is marked, so it can be found among the ten.
    void ShowRanking(const std::vector<std::pair<std::string, double>>& ascending);
    // The answer to GetLastScore: the entry's text, or nothing when the read failed or the
    // player has no entry yet.
    void ReceiveLastScore(const std::string* entry);

    // The run has ended (the game-over panel is up or on its way).
    bool Over() const { return over_; }
    float JackpotWait() const { return wheel_.Wait(); }
    int JackpotMultiplier() const { return wheel_.Multiplier(); }

private:
    void GetLastScore();
    void ShowInterstitialWhenDue();

    bool over_ = false;
    bool endedByBack_ = false;
    RunLeaving leaving_{/*tellsAccount=*/true};
    float lastScore_ = 0.0f;
    JackpotWheel wheel_;
};
