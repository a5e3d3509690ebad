/*
 * Builds the tile game's scene in code: camera, canvas, board, score display, start panel, end
 * panel and ranking panel. The run manager is made first; each build step then takes the pointers
 * earlier steps left in a shared struct and hands its own texts, panels and buttons to the
 * manager, the rules or the feedback object. The order matters, because later steps append to
 * lists that earlier ones assign. Once the scene stands, button listeners drive it through
 * references they check on each tap.
 */
#include "minigames/tiles/TilesScene.h"

#include "minigames/runs/MinigamesManager.h"
#include "minigames/runs/RunAds.h"
#include "minigames/runs/RunPanels.h"
#include "minigames/tiles/GameManager.h"
#include "minigames/tiles/KremowkaAnimator.h"
#include "minigames/tiles/Tile.h"
#include "minigames/tiles/TilesFeedback.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/resources/Resources.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/UiBuild.h"

#include <string>

using namespace engine;

namespace Project {

// Sets the scene data the rule classes keep to themselves.
struct SceneWiring {
    // Hands the rules their board in one go. The tiles must be moved in before the two reserve
    // calls, which size both lists for the whole board, so filling either up to that count needs
    // no reallocation.
    static void Board(GameManager& g, const TilesTuning& tuning, std::vector<Ref<Tile>> tiles, GridLayout* grid,
                      TileContentSO faces, TilesFeedback* feedback) {
        g._tiles = std::move(tiles);
        g._gridLayoutGroup = grid;
        g._tileContentSO = std::move(faces);
        g._levels = tuning.levels;
        g._maxTime = tuning.maxTime;
        g._timePenalty = tuning.timePenalty;
        g._timeReward = tuning.timeReward;
        g._feedback = feedback;
        g._happy.reserve(g._tiles.size());
        g._angry.reserve(g._tiles.size());
    }
    static void OverMenu(GameManager& g, SceneObject* overMenu) { g._overMenu = overMenu; }
    static void Face(Tile& tile, Image* face) { tile._image = face; }
};

namespace {

SpritePtr Art(const char* name) { return Resources::LoadSpriteOrPlaceholder(std::string("Minigames/Tiles/") + name); }
SpritePtr Ui(const char* name) { return Resources::LoadSpriteOrPlaceholder(std::string("UI/") + name); }

const Color kInk{0.36f, 0.23f, 0.18f, 1.0f};
constexpr float kBoardSize = 980.0f;   // the grid's square, canvas units
constexpr float kBoardY = -40.0f;
constexpr float kSpacing = 16.0f;

// Cells fill the board's square whatever the level's column count, so a small grid shows big
// faces and the largest still fits the phone's width.
struct GridFit : Component {
    Ref<GridLayout> grid;
    // The column count the cells were last sized for. It starts at -1, which no usable count
    // equals, so the first level's count triggers a sizing.
    int columns = -1;
    void OnLateUpdate() override {
        GridLayout* g = grid.Get();
        // A count below 1 is passed over, which covers the 0 the grid is built with and keeps the
        // division below from dividing by zero.
        if (!g || g->fixedColumnCount == columns || g->fixedColumnCount < 1) return;
        columns = g->fixedColumnCount;
        // The gaps come off first, then the columns share the rest. Two columns give (980 - 16) /
        // 2 = 482 units a cell, five give (980 - 64) / 5 = 183.2.
        const float cell = (kBoardSize - kSpacing * static_cast<float>(columns - 1)) / static_cast<float>(columns);
        g->cellSize = {cell, cell};
    }
};

// The run's coins on the end panel, written only when they change.
SceneObject& WideButton(SceneObject& parent, const char* name, Vector2 at, const char* labelKey, const char* sprite) {
    SceneObject& b = ui::Localize(ui::MakeButton(parent, name, at, {460, 150}, "", Ui(sprite)), labelKey);
    KeepLabelOffEnds(b);
    LabelOf(b).color = Color::White();
    LabelOf(b).fontSize = 60;
    return b;
}

// A round button with its caption underneath: the caption is the button's own label, so a run
// manager that writes into the label (the sign-in prompt) writes under the icon.
SceneObject& IconButton(SceneObject& parent, const char* name, Vector2 at, const char* labelKey, const char* sprite) {
    SceneObject& b = ui::Localize(ui::MakeButton(parent, name, at, {180, 180}, "", Ui(sprite)), labelKey);
    UiRect* caption = LabelOf(b).Object().GetComponent<UiRect>();
    // Anchored to the button's bottom edge and hung from its own top edge, the caption begins 6
    // units below the icon. It is 260 wide, so on buttons placed 280 apart the captions still keep
    // 20 units between them.
    caption->anchorMin = caption->anchorMax = {0.5f, 0.0f};
    caption->pivot = {0.5f, 1.0f};
    caption->sizeDelta = {260, 90};
    caption->SetAnchoredPosition({0, -6});
    LabelOf(b).fontSize = 36;
    LabelOf(b).color = kInk;
    LabelOf(b).verticalAlignment = TextVerticalAlign::Top;
    return b;
}

// Anchors on opposite corners with a zero sizeDelta make the image follow its parent's size,
// whatever the screen. With no sprite set, the veil colour gives a flat cover.
SceneObject& FullScreen(SceneObject& parent, const char* name, Color veil) {
    SceneObject& o = ui::MakeImage(parent, name, {0, 0}, {0, 0}, nullptr, veil);
    o.GetComponent<UiRect>()->anchorMin = {0, 0};
    o.GetComponent<UiRect>()->anchorMax = {1, 1};
    o.GetComponent<UiRect>()->sizeDelta = {0, 0};
    return o;
}

// Carries the objects from one build step to the next. BuildTilesSceneWith sets the manager and
// BuildBoard the other two. The later steps use them without a null check, so both must have run
// by then.
struct Built {
    MinigamesManager* manager = nullptr;
    GameManager* game = nullptr;
    TilesFeedback* feedback = nullptr;
};

void BuildBoard(Engine& engine, SceneObject& canvas, const TilesTuning& tuning, Built& b) {
    SceneObject& gameObject = engine.CreateObject("GameManager");
    b.game = gameObject.AddComponent<GameManager>();

    SceneObject& frame = ui::MakeImage(canvas, "BoardFrame", {0, kBoardY}, {1050, 1050}, Art("boardFrame"));
    frame.GetComponent<Image>()->raycastTarget = false;
    // Built with alpha 0, so the glow is unseen until something raises it; the feedback object
    // gets it as boardFlash. Like the frame, it ignores raycasts and leaves taps to the tiles.
    SceneObject& flash = ui::MakeImage(frame, "BoardFlash", {0, 0}, {1050, 1050}, Art("boardGlow"), Color{1, 1, 1, 0});
    flash.GetComponent<Image>()->raycastTarget = false;

    SceneObject& gridObject = ui::MakeRect(canvas, "Board", {0, kBoardY}, {kBoardSize, kBoardSize});
    auto* grid = gridObject.AddComponent<GridLayout>();
    grid->spacing = {kSpacing, kSpacing};
    grid->fixedColumnCount = 0;
    gridObject.AddComponent<GridFit>()->grid = grid;

    const TileContent happy{Art("happy"), false};
    const TileContent angry{Art("angry"), true};
    const SpritePtr back = Art("back");
    const SpritePtr card = Art("card");
    std::vector<Ref<Tile>> tiles;
    // The tile objects are made once, up front, and the rules are handed just these. The default
    // 25 fills a five by five grid; a tuning with a larger grid needs a larger tileObjects.
    for (int i = 0; i < tuning.tileObjects; ++i) {
        // The tile's own rectangle takes the finger and never turns, so a tap lands even while
        // the card is edge-on.
        SceneObject& t = ui::MakeImage(gridObject, "Tile" + std::to_string(i + 1), {0, 0}, {100, 100}, nullptr, Color{1, 1, 1, 0});
        auto* button = t.AddComponent<Button>();
        SceneObject& cardObject = ui::MakeImage(t, "Card", {0, 0}, {0, 0}, card);
        cardObject.GetComponent<UiRect>()->Stretch();
        cardObject.GetComponent<Image>()->raycastTarget = false;
        // The tile's own image has alpha 0, so a tint on it would not show; the button's state
        // changes are pointed at the card instead.
        button->SetTargetGraphic(cardObject.GetComponent<Image>());
        SceneObject& faceObject = ui::MakeImage(cardObject, "Face", {0, 0}, {0, 0}, back);
        UiRect* face = faceObject.GetComponent<UiRect>();
        // The face covers the middle 80 percent of the card in both directions and scales with it:
        // about 386 units on a 482 cell, about 147 on a 183.2 one.
        face->anchorMin = {0.1f, 0.1f};
        face->anchorMax = {0.9f, 0.9f};
        face->sizeDelta = {0, 0};
        faceObject.GetComponent<Image>()->raycastTarget = false;
        faceObject.GetComponent<Image>()->preserveAspect = true;
        auto* tile = t.AddComponent<Tile>();
        SceneWiring::Face(*tile, faceObject.GetComponent<Image>());
        // The board shows no tiles until the first level deals them.
        t.SetActive(false);
        tiles.push_back(tile);
    }

    // The feedback object is only partly wired here. BuildHud adds the score and coin rectangles,
    // the level text and the time bar, and BuildTilesSceneWith the banner.
    SceneObject& fx = engine.CreateObject("TilesFeedback");
    b.feedback = fx.AddComponent<TilesFeedback>();
    b.feedback->audioSource = fx.AddComponent<AudioSource>();
    b.feedback->rightClip = AudioClip::Load("Sounds/tileRight");
    b.feedback->wrongClip = AudioClip::Load("Sounds/tileWrong");
    b.feedback->levelClip = AudioClip::Load("Sounds/levelUp");
    b.feedback->endClip = AudioClip::Load("Sounds/gameOver");
    b.feedback->boardFlash = flash.GetComponent<Image>();

    TileContentSO faces;
    faces.tileHappy = {happy};
    faces.tileAngry = {angry};
    // Comes last because it moves the finished tile list and the faces into the rules; neither
    // local may be used after this line.
    SceneWiring::Board(*b.game, tuning, std::move(tiles), grid, std::move(faces), b.feedback);
}

void BuildHud(SceneObject& canvas, const Built& b) {
    MinigamesManager& m = *b.manager;
    SceneObject& score = ui::MakeText(canvas, "ScoreText", {0, -120}, {400, 150}, "0", 120, Color::White());
    ui::Anchor(score, {0.5f, 1.0f});
    SceneObject& coinIcon = ui::MakeImage(canvas, "CoinIcon", {90, -120}, {96, 96}, Ui("coin"));
    ui::Anchor(coinIcon, {0.0f, 1.0f});
    coinIcon.GetComponent<Image>()->raycastTarget = false;
    SceneObject& coins = ui::MakeText(canvas, "MoneyText", {250, -120}, {200, 100}, "0", 72, Color::White());
    ui::Anchor(coins, {0.0f, 1.0f});
    coins.GetComponent<Text>()->alignment = TextAlign::Left;
    SceneObject& level =
        ui::Localize(ui::MakeText(canvas, "LevelText", {-170, -120}, {300, 100}, "", 56, Color::White()), "minigames.tiles.level", {"1"});
    ui::Anchor(level, {1.0f, 1.0f});

    // The time bar: its picture under a mask that the animator narrows from the right.
    SceneObject& barFrame = ui::MakeImage(canvas, "TimeBarFrame", {0, -270}, {960, 100}, Art("timeBarFrame"));
    ui::Anchor(barFrame, {0.5f, 1.0f});
    barFrame.GetComponent<Image>()->raycastTarget = false;
    // The mask is the same size as the bar, so an unclipped mask shows the whole picture. In the
    // 960 by 100 frame, the 920 by 60 bar leaves a rim of 20 on each side.
    SceneObject& maskObject = ui::MakeRect(barFrame, "TimeBarMask", {0, 0}, {920, 60});
    auto* mask = maskObject.AddComponent<RectMask>();
    SceneObject& bar = ui::MakeImage(maskObject, "TimeBar", {0, 0}, {920, 60}, Art("timeBar"));
    bar.GetComponent<Image>()->raycastTarget = false;
    maskObject.AddComponent<KremowkaAnimator>()->_rectMask2D = mask;

    TilesFeedback& f = *b.feedback;
    f.scorePop = score.GetComponent<UiRect>();
    f.coinPop = coins.GetComponent<UiRect>();
    f.timeBar = bar.GetComponent<Image>();
    f.levelText = level.GetComponent<Text>();
    // Assigned here, not appended: BuildEndPanels pushes its own texts onto these two lists, so
    // running it before this would lose them.
    m.scoreText = {score.GetComponent<Text>()};
    m.moneyText = {coins.GetComponent<Text>()};
}

// Builds the panel that stays open until its start button is tapped. It returns the ranking button
// unwired, because the ranking panel that button opens is made later, in BuildEndPanels.
SceneObject& BuildStartPanel(SceneObject& canvas, const Built& b) {
    SceneObject& panel = FullScreen(canvas, "StartPanel", Color{0.12f, 0.08f, 0.2f, 0.45f});
    SceneObject& dialog = ui::MakeImage(panel, "StartDialog", {0, kBoardY}, {860, 760}, Ui("dialog"));
    ui::Localize(ui::MakeText(dialog, "Title", {0, 312}, {760, 110}, "", 72, Color::White()), "minigames.tiles.title");
    ui::MakeImage(dialog, "HintAngry", {-150, 140}, {170, 170}, Art("angry")).GetComponent<Image>()->raycastTarget = false;
    ui::MakeImage(dialog, "HintHappy", {150, 140}, {170, 170}, Art("happy")).GetComponent<Image>()->raycastTarget = false;
    ui::Localize(ui::MakeText(dialog, "HintText", {0, 0}, {760, 120}, "", 44, kInk), "minigames.tiles.hint.start");
    SceneObject& start = WideButton(dialog, "StartButton", {0, -140}, "minigames.button.start", "buttonGreen");
    SceneObject& ranking = ui::Localize(ui::MakeButton(dialog, "StartRankingButton", {0, -262}, {460, 120}, "", Ui("buttonBlue")),
                                        "minigames.button.rankings");
    LabelOf(ranking).color = Color::White();
    LabelOf(ranking).fontSize = 38;

    // The run manager hears of the start too, so it knows a run is on (the back key ends it).
    Ref<GameManager> game(b.game);
    // The listener outlives this function, so it holds Refs instead of plain pointers and checks
    // each one when the tap comes, in case its object is gone.
    Ref<MinigamesManager> manager(b.manager);
    Ref<SceneObject> panelRef(&panel);
    start.GetComponent<Button>()->AddSceneListener([game, manager, panelRef] {
        if (SceneObject* p = panelRef.Get()) p->SetActive(false);
        if (MinigamesManager* m = manager.Get()) m->StartGame();
        if (GameManager* g = game.Get()) g->StartGame();
    });
    return ranking;
}

void BuildEndPanels(SceneObject& canvas, const Built& b, SceneObject& startRanking) {
    MinigamesManager& m = *b.manager;
    Ref<MinigamesManager> mref(&m);

    // The end panel covers the whole screen, so the board takes no taps once the run is over.
    SceneObject& over = FullScreen(canvas, "GameOverPanel", Color{0.12f, 0.08f, 0.2f, 0.55f});
    SceneObject& card = ui::MakeImage(over, "GameOverCard", {0, -20}, {900, 1200}, Ui("gameOverPanel"));
    // Under the card's starred band, on the card itself: on the band's edge it read across two colours.
    SceneObject& title = ui::Localize(
        ui::MakeText(card, "GameOverTitle", {0, 418}, {760, 80}, "", 64, Color{0.85f, 0.3f, 0.27f, 1}), "minigames.gameover.title");
    SceneObject& finalScore =
        ui::Localize(ui::MakeText(card, "FinalScore", {40, 320}, {600, 100}, "", 60, kInk), "minigames.gameover.score", {"0"});
    SceneObject& best =
        ui::Localize(ui::MakeText(card, "Highscore", {40, 160}, {600, 90}, "", 50, kInk), "minigames.gameover.highscore", {"0"});
    SceneObject& runCoins =
        ui::Localize(ui::MakeText(card, "RunCoins", {40, 0}, {600, 90}, "", 56, kInk), "minigames.gameover.coins", {"0"});
    SceneObject& jackpotButton = WideButton(card, "JackpotButton", {0, -170}, "minigames.button.jackpot", "buttonOrange");
    // High enough that a caption on two lines stays on the card.
    SceneObject& rankingButton = IconButton(card, "RankingButton", {-280, -370}, "minigames.button.rankings", "ranking");
    SceneObject& exitButton = IconButton(card, "ExitButton", {0, -370}, "minigames.button.exit", "home");
    SceneObject& restartButton = IconButton(card, "RestartButton", {280, -370}, "minigames.button.restart", "restart");

    // A child of the card, so it is hidden along with the end panel. Measured from its centre it
    // spans -260 to 440 on the card, covering the score lines, and stops above the icon buttons,
    // which reach up to -280.
    SceneObject& jackpot = ui::MakeImage(card, "JackpotPanel", {0, 90}, {840, 700}, Ui("jackpotPanel"));
    jackpot.GetComponent<Image>()->raycastTarget = false;
    SceneObject& multiply = ui::MakeText(jackpot, "MultiplyText", {0, 10}, {440, 200}, "o.o", 130, kInk);
    // The sum on a dark well: the jackpot paints the result yellow.
    SceneObject& well = ui::MakeImage(jackpot, "CoinsWell", {0, -222}, {760, 130}, Art("coinsWell"));
    well.GetComponent<Image>()->raycastTarget = false;
    const JackpotLine line = JackpotLine::Build(well, {0, 0}, 640, 54, Color::White());
    jackpot.SetActive(false);

    SceneObject& ranking = FullScreen(canvas, "RankingPanel", Color{0.12f, 0.08f, 0.2f, 0.55f});
    SceneObject& rankingCard = ui::MakeImage(ranking, "RankingCard", {0, 0}, {900, 1300}, Ui("rankingPanel"));
    ui::Localize(ui::MakeText(rankingCard, "RankingTitle", {0, 420}, {800, 100}, "", 60, kInk), "minigames.tiles.ranking.title");
    SceneObject& grid = ui::MakeRect(rankingCard, "RankingGrid", {0, -40}, {820, 800});
    grid.AddComponent<ListLayout>()->spacing = 8;
    SceneObject& closeRanking = WideButton(rankingCard, "CloseRankingButton", {0, -540}, "minigames.button.close", "buttonGreen");
    ranking.SetActive(false);

    m.scoreText.push_back(finalScore.GetComponent<Text>());
    // After these calls moneyText holds the HUD's coins, the jackpot line's before text and its
    // after text, in that order; scoreText holds the HUD's score and then the final one.
    m.moneyText.push_back(line.before);
    m.moneyText.push_back(line.after);
    m.highscore = best.GetComponent<Text>();
    // The board's only end of its own is the clock.
    m.summary = {.reason = title.GetComponent<Text>(),
                 .best = best.GetComponent<Text>(),
                 .coins = runCoins.GetComponent<Text>(),
                 .lineDraw = line.draw};
    m.endsBy = RunEnd::TimeUp;
    m.gameOverPanel = &over;
    m.jackpotPanel = &jackpot;
    m.multiplyText = multiply.GetComponent<Text>();
    m.gridTransform = &grid;
    m.globalRankingButton = {rankingButton.GetComponent<Button>(), startRanking.GetComponent<Button>()};
    // A row is described by a name and a function that fills an empty object. The function
    // captures nothing, so it can be called long after this build has returned.
    m.listTemplate = {"RankingRow", [](SceneObject& row) {
                          auto* rect = row.AddComponent<UiRect>();
                          // As wide as the grid. At 110 high with gaps of 8, six rows take 6 * 110
                          // + 5 * 8 = 700 of its 800 units; a seventh would need 818.
                          rect->sizeDelta = {820, 110};
                          row.AddComponent<Image>(Ui("rankingRow"))->raycastTarget = false;
                          SceneObject& t = ui::MakeText(row, "RowText", {55, 0}, {680, 90}, "", 48, kInk);
                          t.GetComponent<Text>()->alignment = TextAlign::Left;
                      }};

    // The jackpot, by a watched ad or, with none to show, at once; once per run.
    AddRunAds(canvas.GetEngine(), m, jackpotButton);
    Ref<SceneObject> rankingRef(&ranking);
    auto openRanking = [mref, rankingRef] {
        if (SceneObject* r = rankingRef.Get()) r->SetActive(true);
        if (MinigamesManager* mm = mref.Get()) mm->LoadGlobalRanking();
    };
    rankingButton.GetComponent<Button>()->AddSceneListener(openRanking);
    startRanking.GetComponent<Button>()->AddSceneListener(openRanking);
    // Closing hides the ranking alone. The start or end panel it was opened from was not hidden,
    // so it is there again underneath.
    closeRanking.GetComponent<Button>()->AddSceneListener([rankingRef] {
        if (SceneObject* r = rankingRef.Get()) r->SetActive(false);
    });
    exitButton.GetComponent<Button>()->AddSceneListener([mref] {
        if (MinigamesManager* mm = mref.Get()) mm->Exit();
    });
    restartButton.GetComponent<Button>()->AddSceneListener([mref] {
        if (MinigamesManager* mm = mref.Get()) mm->Restart();
    });
    // Hidden once everything on it is wired. With the jackpot and ranking hidden too, the start
    // panel is the one open when the scene begins.
    over.SetActive(false);
}

}  // namespace
}  // namespace Project

// Runs the build steps in the order they depend on. BuildTilesScene passes a temporary tuning that
// ends with the call, so the scene may keep no reference to it and has to copy what it needs.
void BuildTilesSceneWith(Engine& engine, const Project::TilesTuning& tuning) {
    using namespace Project;
    Camera::MakeMain(engine, {0.42f, 0.33f, 0.62f, 1});

    Built b;
    SceneObject& managerObject = engine.CreateObject("MinigamesManager");
    b.manager = managerObject.AddComponent<MinigamesManager>();
    b.manager->gameName = "Tiles";

    SceneObject& canvas = ui::MakeCanvas(engine, "Canvas", 0);
    FullScreen(canvas, "Background", Color::White()).GetComponent<Image>()->sprite = Art("background");
    canvas.FindChild("Background")->GetComponent<Image>()->raycastTarget = false;
    BuildBoard(engine, canvas, tuning, b);
    BuildHud(canvas, b);

    // No wider than the banner that shows over it, so a level's or the time's banner hides it whole.
    ui::Localize(ui::MakeText(canvas, "PlayHint", {0, -700}, {700, 80}, "", 48, Color::White()), "minigames.tiles.hint.play");
    // Below the board, so a new level's faces are never hidden while the clock runs.
    SceneObject& banner = ui::MakeImage(canvas, "Banner", {0, -730}, {800, 220}, Art("banner"));
    // Centred at -730 and 220 high, the banner covers -840 to -620. That takes in the hint, which
    // spans -740 to -660, and stays clear of the board frame, whose lower edge is at -565.
    banner.GetComponent<Image>()->raycastTarget = false;
    // As wide as the banner's plate, not its ribbon ends, so a long word stays on the plate.
    SceneObject& bannerText = ui::MakeText(banner, "BannerText", {0, 0}, {640, 160}, "", 84, Color::White());
    banner.SetActive(false);
    b.feedback->banner = &banner;
    b.feedback->bannerText = bannerText.GetComponent<Text>();

    SceneObject& startRanking = BuildStartPanel(canvas, b);
    BuildEndPanels(canvas, b, startRanking);
    // The rules see the run manager's end panel as their over menu: shown once, by GameOver.
    SceneWiring::OverMenu(*b.game, b.manager->gameOverPanel.Get());
}

void BuildTilesScene(Engine& engine) { BuildTilesSceneWith(engine, Project::TilesTuning{}); }
