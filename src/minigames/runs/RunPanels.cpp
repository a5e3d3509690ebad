#include "minigames/runs/RunPanels.h"

#include "minigames/runs/MinigamesManager.h"
#include "minigames/runs/RunAds.h"
#include "minigames/runs/RunButtons.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UiBuild.h"

using namespace engine;

Text& LabelOf(SceneObject& button) { return *button.GetComponentInChildren<Text>(true); }

SceneObject& PanelButton(SceneObject& parent, const char* name, Vector2 at, const char* labelKey, SpritePtr art) {
    SceneObject& b = ui::Localize(ui::MakeButton(parent, name, at, {400, 140}, "", std::move(art)), labelKey);
    Text& t = LabelOf(b);
    t.color = Color::White();
    t.fontSize = 50;
    return b;
}

RunPanels RunPanels::Build(SceneObject& canvas, MinigamesManager& m, const Look& look, const Hud& hud, bool bindRestart) {
    const Color ink = look.ink;

    SceneObject& over = ui::MakeImage(canvas, "GameOverPanel", {0, 0}, {900, 1250}, look.panel);
    ui::Localize(ui::MakeText(over, "GameOverTitle", {0, 500}, {800, 120}, "", 90, ink), "minigames.gameover.title");
    SceneObject& finalScore =
        ui::Localize(ui::MakeText(over, "FinalScore", {0, 370}, {800, 110}, "", 72, ink), look.finalScoreKey, {"0"});
    SceneObject& best =
        ui::Localize(ui::MakeText(over, "Highscore", {0, 270}, {800, 90}, "", 52, ink), "minigames.gameover.highscore", {"0"});
    SceneObject& jackpotButton = PanelButton(over, "JackpotButton", {0, 130}, "minigames.button.jackpot", look.button);
    SceneObject& rankingButton = PanelButton(over, "RankingButton", {0, -40}, "minigames.button.rankings", look.button);
    LabelOf(rankingButton).fontSize = look.rankingLabelSize;
    SceneObject& exitButton = PanelButton(over, "ExitButton", {-210, -470}, "minigames.button.exit", look.button);
    SceneObject& restartButton = PanelButton(over, "RestartButton", {210, -470}, "minigames.button.restart", look.button);

    SceneObject& jackpot = ui::MakeImage(over, "JackpotPanel", {0, -250}, {760, 280}, nullptr, look.jackpotBack);
    jackpot.GetComponent<Image>()->raycastTarget = false;
    SceneObject& before = ui::MakeText(jackpot, "CoinsBefore", {-260, 0}, {200, 120}, "0", 70, Color::White());
    ui::MakeText(jackpot, "Times", {-130, 0}, {80, 120}, "x", 60, Color::White());
    SceneObject& multiply = ui::MakeText(jackpot, "MultiplyText", {0, 0}, {160, 160}, "o.o", 100, Color::White());
    ui::MakeText(jackpot, "Equals", {130, 0}, {80, 120}, "=", 60, Color::White());
    SceneObject& after = ui::MakeText(jackpot, "CoinsAfter", {270, 0}, {220, 120}, "?", 70, Color::White());
    jackpot.SetActive(false);

    SceneObject& ranking = ui::MakeImage(canvas, "RankingPanel", {0, 0}, {900, 1300}, look.panel);
    ui::Localize(ui::MakeText(ranking, "RankingTitle", {0, 540}, {800, 110}, "", 70, ink), look.rankingTitleKey);
    SceneObject& grid = ui::MakeRect(ranking, "RankingGrid", {0, 20}, {780, 900});
    grid.AddComponent<ListLayout>()->spacing = 8;
    SceneObject& closeRanking = PanelButton(ranking, "CloseRankingButton", {0, -540}, "minigames.button.close", look.button);
    ranking.SetActive(false);

    m.scoreText = {hud.score, finalScore.GetComponent<Text>()};
    m.moneyText = {hud.money, before.GetComponent<Text>(), after.GetComponent<Text>()};
    m.highscore = best.GetComponent<Text>();
    m.gameOverPanel = &over;
    m.jackpotPanel = &jackpot;
    m.multiplyText = multiply.GetComponent<Text>();
    m.gridTransform = &grid;
    m.globalRankingButton = {rankingButton.GetComponent<Button>(), hud.startRanking};
    m.listTemplate = {"RankingRow", [ink](SceneObject& row) {
                          row.AddComponent<UiRect>()->sizeDelta = {780, 80};
                          ui::MakeText(row, "RowText", {0, 0}, {780, 80}, "", 48, ink);
                      }};

    // The jackpot, by a watched ad or, with none to show, at once; once per run.
    AddRunAds(canvas.GetEngine(), m, jackpotButton);
    RunButtons{.openRanking = {rankingButton.GetComponent<Button>(), hud.startRanking},
               .closeRanking = closeRanking.GetComponent<Button>(),
               .rankingPanel = &ranking,
               .exit = exitButton.GetComponent<Button>(),
               .restart = bindRestart ? restartButton.GetComponent<Button>() : nullptr}
        .Bind(m);

    return {.gameOver = &over,
            .jackpot = &jackpot,
            .ranking = &ranking,
            .finalScore = finalScore.GetComponent<Text>(),
            .restart = restartButton.GetComponent<Button>()};
}
