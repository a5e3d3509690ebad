/*
 * Builds a minigame's game-over and ranking panels in code and hands their parts to the run
 * manager. RunPanels::Build first makes the widgets, then fills the manager's fields, and last
 * adds the ads and binds the buttons. The small helpers give the panel buttons one size and label
 * layout, and JackpotLine lays out the sum whose numbers the wheel changes later.
 */
#include "minigames/runs/RunPanels.h"

#include "minigames/runs/MinigamesManager.h"
#include "minigames/runs/RunAds.h"
#include "minigames/runs/RunButtons.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UiBuild.h"
#include "platform/ui/UiRect.h"

using namespace engine;

// The button must have a Text among its children, since the pointer is dereferenced at once.
Text& LabelOf(SceneObject& button) { return *button.GetComponentInChildren<Text>(true); }

// JackpotButton::Apply uses these same insets for the plain button and changes just the left one
// while the ad mark shows.
void KeepLabelOffEnds(SceneObject& button) {
    if (UiRect* r = LabelOf(button).Object().GetComponent<UiRect>()) r->Stretch(kLabelEndRoom, kLabelRimRoom, kLabelEndRoom, kLabelRimRoom);
}

// Label colour and size are starting values: Build gives the ranking label its own size, and
// AddRunAds caps the jackpot's at 40.
SceneObject& PanelButton(SceneObject& parent, const char* name, Vector2 at, const char* labelKey, SpritePtr art) {
    SceneObject& b = ui::Localize(ui::MakeButton(parent, name, at, {400, 140}, "", std::move(art)), labelKey);
    KeepLabelOffEnds(b);
    Text& t = LabelOf(b);
    t.color = Color::White();
    t.fontSize = 50;
    return b;
}

JackpotLine JackpotLine::Build(SceneObject& parent, Vector2 at, float width, float fontSize, Color color) {
    // "12 x 7 = ?" while the wheel turns, "12 x 7 = 84" once it stops: true at every moment.
    const float step = width / 5.0f;
    SceneObject& row = ui::MakeRect(parent, "JackpotLine", at, {width, fontSize * 1.6f});
    // Places 0 to 4 are centred on the row: at width 720 a step is 144, so they sit at -288, -144,
    // 0, 144 and 288. Numbers are 1.1 steps wide and signs 0.7, so two neighbours reach 0.55 +
    // 0.35 = 0.9 of a step towards each other and never overlap.
    auto make = [&](const char* name, int place, const char* text, float size) {
        return ui::MakeText(row, name, {step * static_cast<float>(place - 2), 0}, {step * (place % 2 ? 0.7f : 1.1f), size * 1.5f},
                            text, size, color)
            .GetComponent<Text>();
    };
    // The signs stay as they are, so just the three numbers are kept.
    JackpotLine line;
    line.before = make("CoinsBefore", 0, "0", fontSize);
    make("Times", 1, "x", fontSize * 0.85f);
    line.draw = make("JackpotDraw", 2, "o.o", fontSize * 1.3f);
    make("Equals", 3, "=", fontSize * 0.85f);
    line.after = make("CoinsAfter", 4, "?", fontSize);
    return line;
}

RunPanels RunPanels::Build(SceneObject& canvas, MinigamesManager& m, const Look& look, const Hud& hud, bool bindRestart) {
    const Color ink = look.ink;

    // Why the run ended, the score, the best, the coins to be paid, then what the player may do.
    SceneObject& over = ui::MakeImage(canvas, "GameOverPanel", {0, 0}, {900, 1250}, look.panel);
    SceneObject& title =
        ui::Localize(ui::MakeText(over, "GameOverTitle", {0, 500}, {800, 110}, "", 64, ink), "minigames.gameover.title");
    SceneObject& finalScore =
        ui::Localize(ui::MakeText(over, "FinalScore", {0, 390}, {800, 100}, "", 68, ink), look.finalScoreKey, {"0"});
    SceneObject& best =
        ui::Localize(ui::MakeText(over, "Highscore", {0, 300}, {800, 80}, "", 50, ink), "minigames.gameover.highscore", {"0"});
    SceneObject& runCoins =
        ui::Localize(ui::MakeText(over, "RunCoins", {0, 220}, {800, 80}, "", 50, ink), "minigames.gameover.coins", {"0"});
    SceneObject& jackpotButton = PanelButton(over, "JackpotButton", {0, 95}, "minigames.button.jackpot", look.button);
    SceneObject& rankingButton = PanelButton(over, "RankingButton", {0, -65}, "minigames.button.rankings", look.button);
    LabelOf(rankingButton).fontSize = look.rankingLabelSize;
    SceneObject& exitButton = PanelButton(over, "ExitButton", {-210, -470}, "minigames.button.exit", look.button);
    SceneObject& restartButton = PanelButton(over, "RestartButton", {210, -470}, "minigames.button.restart", look.button);

    // Spans -385 to -145, which fits between the ranking button's lower edge at -135 and the
    // bottom row's upper edge at -400.
    SceneObject& jackpot = ui::MakeImage(over, "JackpotPanel", {0, -265}, {760, 240}, nullptr, look.jackpotBack);
    jackpot.GetComponent<Image>()->raycastTarget = false;
    const JackpotLine line = JackpotLine::Build(jackpot, {0, 0}, 720, 70, Color::White());
    // MinigamesManager::JackPot shows it at the end of the frame in which the wheel is started.
    jackpot.SetActive(false);

    SceneObject& ranking = ui::MakeImage(canvas, "RankingPanel", {0, 0}, {900, 1300}, look.panel);
    ui::Localize(ui::MakeText(ranking, "RankingTitle", {0, 540}, {800, 110}, "", 70, ink), look.rankingTitleKey);
    SceneObject& grid = ui::MakeRect(ranking, "RankingGrid", {0, 20}, {780, 900});
    // Ten rows of 80 with nine gaps of 8 take 872 of the grid's 900.
    grid.AddComponent<ListLayout>()->spacing = 8;
    SceneObject& closeRanking = PanelButton(ranking, "CloseRankingButton", {0, -540}, "minigames.button.close", look.button);
    ranking.SetActive(false);

    m.scoreText = {hud.score, finalScore.GetComponent<Text>()};
    // The order matters: with 12 coins and a last draw of 7, JackPot writes 12 to the second text
    // and the stopped wheel 84 to the third.
    m.moneyText = {hud.money, line.before, line.after};
    // This text serves twice: OnStart writes the saved best to it, and the summary holds it too
    // for the end of the run.
    m.highscore = best.GetComponent<Text>();
    m.summary.reason = title.GetComponent<Text>();
    m.summary.best = best.GetComponent<Text>();
    m.summary.coins = runCoins.GetComponent<Text>();
    m.gameOverPanel = &over;
    m.jackpotPanel = &jackpot;
    m.multiplyText = line.draw;
    m.gridTransform = &grid;
    // OnStart disables the first two entries for a signed-out player, so both ways into the
    // ranking belong here.
    m.globalRankingButton = {rankingButton.GetComponent<Button>(), hud.startRanking};
    // ink is captured by value because ShowRanking spawns rows after Build has returned.
    m.listTemplate = {"RankingRow", [ink](SceneObject& row) {
                          row.AddComponent<UiRect>()->sizeDelta = {780, 80};
                          ui::MakeText(row, "RowText", {0, 0}, {780, 80}, "", 48, ink);
                      }};

    // The jackpot, by a watched ad or, with none to show, at once; once per run.
    AddRunAds(canvas.GetEngine(), m, jackpotButton);
    // The jackpot member stays null: AddRunAds has already bound that button through
    // JackpotButton, which keeps the wheel to one start per run.
    RunButtons{.openRanking = {rankingButton.GetComponent<Button>(), hud.startRanking},
               .closeRanking = closeRanking.GetComponent<Button>(),
               .rankingPanel = &ranking,
               .exit = exitButton.GetComponent<Button>(),
               .restart = bindRestart ? restartButton.GetComponent<Button>() : nullptr}
        .Bind(m);

    // Unlike the jackpot and ranking panels, the game-over panel has not been deactivated here;
    // the caller receives it in the result.
    return {.gameOver = &over,
            .jackpot = &jackpot,
            .ranking = &ranking,
            .finalScore = finalScore.GetComponent<Text>(),
            .restart = restartButton.GetComponent<Button>()};
}
