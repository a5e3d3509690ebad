// The minigames' texts in each language, on the scenes as the program builds them: a change of
// language reaches every label on screen at once, and the texts the runs write (scores, counts,
// the sign-in prompt) follow it too; every game-over panel tells the same true story.
#include "minigames/dinghy/DinghyScene.h"
#include "minigames/dinghy/GameManager.h"
#include "minigames/dinghy/UI_Timer_Manager.h"
#include "minigames/foodcatch/FoodCatchScene.h"
#include "minigames/jet/JetScene.h"
#include "minigames/jumpup/JumpUpScene.h"
#include "minigames/runs/MinigamesManager.h"
#include "minigames/skate/Manager.h"
#include "minigames/skate/SkateScene.h"
#include "minigames/tiles/TilesScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/physics/Body.h"
#include "platform/render/Screen.h"
#include "platform/resources/Strings.h"
#include "platform/runtime/BackKey.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Text.h"

#include "MinigameScenes.h"

#include "support/RecordingAccount.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct MinigameTexts : ::testing::Test {
    static bool Reset() {
        StaticState::ResetAll();
        Screen::SetSize(1080, 1920);
        // Fresh tables and warnings, so a missing text warns here even if another test saw it first.
        Strings::Reset();
        Strings::SetLanguage("en");
        return true;
    }
    // Members are initialised in the order they are declared. This one has to stay first, so that
    // the static state is cleared before the store, the engine and the runtime are set up and not
    // after.
    bool reset = Reset();
    std::unique_ptr<SaveStore> store = SaveStore::InMemory();
    Engine engine;
    RuntimeSystems systems = InstallRuntime(engine);

    MinigameTexts() {
        SaveStore::SetCurrent(store.get());
        RegisterMinigameScenes(engine);
    }
    ~MinigameTexts() override {
        Strings::SetLanguage("en");
        // The destructor's body runs before the members are destroyed, so the current store is
        // unset while `store` still exists and no pointer to a dead store is left.
        SaveStore::SetCurrent(nullptr);
        StaticState::ResetAll();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60.0);
    }
    void Load(int index) {
        Random::Seed(1);
        engine.LoadScene(index);
        engine.Frame(1.0 / 60.0);
    }
    // The text an object shows: its own, or its label's if it is a button. Hidden panels count.
    Text* Shown(const std::string& name) {
        for (const auto& o : engine.Objects())
            if (o->name == name && !o->IsRemoved())
                if (Text* t = o->GetComponentInChildren<Text>(true)) return t;
        return nullptr;
    }
    std::string ShownText(const std::string& name) {
        Text* t = Shown(name);
        return t ? t->text : "<no " + name + ">";
    }
    // Ends a run the way the minigames do, with 12 points and 22 coins in it.
    void EndRun() {
        if (MinigamesManager* m = MinigamesManager::Instance()) {
            m->StartGame();
            m->score = 12.0f;
            m->money = 22;
            if (auto* hop = engine.FindObjectOfType<GameManager>()) hop->points = 12;
            m->GameOver();
        } else if (Skate::Manager* s = Skate::Manager::Instance.Get()) {
            s->StartGame();
            s->score = 12.0f;
            s->Coins = 22;
            s->GameOver();
        }
        engine.Frame(1.0 / 60.0);
    }
};

struct Line {
    const char* object;
    const char* english;
    const char* polish;
};

// `index` is the build index used in RegisterMinigameScenes, and `gameName` doubles as the save
// key of the best score. Rows in `atStart` are read straight after loading, hidden panels
// included; those in `afterRun` once EndRun has finished.
struct SceneTexts {
    int index;
    const char* gameName;  // its best score is saved before the load; none for the skate runner
    std::vector<Line> atStart;
    std::vector<Line> afterRun;
};

const std::vector<SceneTexts>& Scenes() {
    static const std::vector<SceneTexts> scenes = {
        {2, "FoodCatch",
         {{"HintText", "Drag to move the turtle", "Przesuwaj żółwia palcem"},
          {"HintSoap", "Catch the food, never the soap!", "Łap jedzenie, nigdy mydło!"},
          {"CoinWaveText", "Coin shower!", "Deszcz monet!"},
          {"StartRankingButton", "Log in to see rankings", "Rankingi po zalogowaniu"},
          {"Highscore", "Highscore: 30", "Rekord: 30"},
          {"RankingTitle", "Best catchers", "Najlepsi łowcy"},
          {"CloseRankingButton", "Close", "Zamknij"}},
         {{"GameOverTitle", "Game over", "Koniec gry"},
          {"FinalScore", "Score: 12", "Wynik: 12"},
          {"RankingButton", "Log in to see rankings", "Rankingi po zalogowaniu"},
          {"ExitButton", "Exit", "Wyjdź"},
          {"RestartButton", "Restart", "Jeszcze raz"}}},
        {3, "JumpUp",
         {{"HintText", "Drag the turtle to start climbing", "Przeciągnij żółwia, by się wspinać"},
          {"Highscore", "Highscore: 30", "Rekord: 30"},
          {"RankingTitle", "Best climbers", "Najlepsi wspinacze"}},
         {{"FinalScore", "Score: 12", "Wynik: 12"}, {"ExitButton", "Exit", "Wyjdź"}}},
        {4, nullptr,
         {{"HintTitle", "Skate!", "Jazda!"},
          {"HintText", "Jump over the tiles, drop to dodge them", "Skacz nad płytkami lub zeskocz pod nie"},
          {"StartButton", "Start", "Graj"}},
         {{"BoardTitle", "Game over", "Koniec gry"},
          {"ScoreLabel", "Score", "Wynik"},
          {"CoinsLabel", "Coins", "Monety"},
          {"FinalCoins", "22", "22"},
          {"RestartButton", "Restart", "Jeszcze raz"}}},
        {5, "Dinghy",
         {{"HintText", "Tap to start", "Dotknij, by zacząć"},
          {"HintHow", "Left half: one boat. Right half: two.", "Lewa: jedna łódka. Prawa: dwie."},
          {"HopOneLabel", "< hop 1", "< skok o 1"},
          {"HopTwoLabel", "hop 2 >>", "skok o 2 >>"},
          {"RankingTitle", "Best hoppers", "Najlepsi skoczkowie"}},
         {{"FinalScore", "Your score: 12", "Twój wynik: 12"}}},
        {6, "Tiles",
         {{"Title", "Angry tiles", "Wściekłe kafelki"},
          {"HintText", "Tap the angry faces before time runs out", "Dotykaj wściekłych minek, zanim skończy się czas"},
          {"StartButton", "Start", "Graj"},
          {"PlayHint", "Tap the angry faces!", "Dotykaj wściekłych minek!"},
          {"LevelText", "Level 1", "Poziom 1"},
          {"RankingTitle", "Best tile tappers", "Mistrzowie kafelków"}},
         {{"GameOverTitle", "Time's up!", "Koniec czasu!"},
          {"FinalScore", "Score: 12", "Wynik: 12"},
          {"RunCoins", "Coins: 22", "22 monety"},
          {"ExitButton", "Exit", "Wyjdź"}}},
        {7, "TurtleJet",
         {{"HintText", "Tap to fly!", "Dotknij, by lecieć!"},
          {"HintKeys", "tap, click or Space: up you go", "dotknij, kliknij lub spacja: w górę"},
          {"Highscore", "Highscore: 30", "Rekord: 30"},
          {"RankingTitle", "Best pilots", "Najlepsi piloci"}},
         {{"FinalScore", "Score: 12", "Wynik: 12"}, {"RunCoins", "Coins: 22", "22 monety"}}},
    };
    return scenes;
}

long StringWarnings(const LogCapture& log) {
    long n = 0;
    // Warnings count just when they start with one of these two prefixes, so unrelated ones do not
    // fail the text test.
    for (const std::string& l : log.Texts(LogLevel::Warning))
        if (l.starts_with("Strings:") || l.starts_with("Localize:")) ++n;
    return n;
}

TEST_F(MinigameTexts, EverySceneSwitchesLanguageAtOnceAndIsBuiltWholeInPolish) {
    for (const SceneTexts& s : Scenes()) {
        SCOPED_TRACE("scene " + std::to_string(s.index));
        Strings::SetLanguage("en");
        // Saved before the load so that the highscore label finds it when the scene is built.
        if (s.gameName) store->SetFloat(s.gameName, 30.0f);
        // Opened before Load, so warnings raised while the scene is being built are caught too,
        // and separately for each scene.
        LogCapture log;
        Load(s.index);
        for (const Line& l : s.atStart) EXPECT_EQ(ShownText(l.object), l.english) << l.object;

        // A switch on the settings panel: no reload, the labels read Polish in the same frame.
        Strings::SetLanguage("pl");
        // No frame runs between the switch and this check, so a label that waits for its next
        // update to change would fail.
        for (const Line& l : s.atStart) EXPECT_EQ(ShownText(l.object), l.polish) << l.object << " at once";

        // The scene built in Polish from the start, and a run ended in it.
        Load(s.index);
        // Loading again catches a label that follows a switch but is built with English text
        // whatever the language is.
        for (const Line& l : s.atStart) EXPECT_EQ(ShownText(l.object), l.polish) << l.object << " built in Polish";
        EndRun();
        for (const Line& l : s.afterRun) EXPECT_EQ(ShownText(l.object), l.polish) << l.object << " after the run";
        // By now the log covers the start texts in both languages and the end panel in Polish.
        EXPECT_EQ(StringWarnings(log), 0) << "a text of this scene is missing in a table";

        // Back to English: what the run wrote follows, with its numbers.
        Strings::SetLanguage("en");
        // Turning "Wynik: 12" into "Score: 12" works when the label keeps its text's key and
        // number; a finished string could not be translated back.
        for (const Line& l : s.afterRun) EXPECT_EQ(ShownText(l.object), l.english) << l.object << " back in English";
    }
}

// The jet's end panel counts the run's coins; Polish has three forms for whole counts.
TEST_F(MinigameTexts, TheRunsCoinCountTakesEachLanguagesPluralForm) {
    // Polish takes "moneta" for 1, "monety" for counts ending in 2 to 4 except 12 to 14, and
    // "monet" for the rest. So 22 and 124 give "monety", while 12, 21 and 112 give "monet": the
    // last two digits decide, not the last one alone. English uses one form throughout.
    struct Case {
        const char* language;
        int coins;
        const char* shown;
    } cases[] = {
        {"pl", 0, "0 monet"},     {"pl", 1, "1 moneta"},    {"pl", 2, "2 monety"},   {"pl", 4, "4 monety"},
        {"pl", 5, "5 monet"},     {"pl", 12, "12 monet"},   {"pl", 14, "14 monet"},  {"pl", 21, "21 monet"},
        {"pl", 22, "22 monety"},  {"pl", 112, "112 monet"}, {"pl", 124, "124 monety"}, {"en", 1, "Coins: 1"},
        {"en", 2, "Coins: 2"},
    };
    for (const Case& c : cases) {
        Strings::SetLanguage(c.language);
        Load(7);
        MinigamesManager& m = *MinigamesManager::Instance();
        m.StartGame();
        m.money = c.coins;
        m.GameOver();
        // Read without running a frame, so GameOver itself has to have written the count.
        EXPECT_EQ(ShownText("RunCoins"), c.shown) << c.language << " " << c.coins;
    }
}

// A signed-in player's ranking: the own row is marked in the language shown, the name kept as typed.
TEST_F(MinigameTexts, TheOwnRankingRowIsMarkedInTheLanguageShown) {
    RecordingAccount cloud;
    cloud.nickname = "Żaneta";
    cloud.board = {{"Żaneta", 12.0}, {"Bob", 30.0}};
    pet::Account::Install(&cloud);
    Load(7);
    MinigamesManager::Instance()->LoadGlobalRanking();
    auto rows = [this] {
        std::vector<std::string> out;
        for (SceneObject* row : MinigamesManager::Instance()->gridTransform->Children())
            if (!row->IsRemoved()) out.push_back(row->GetComponentInChildren<Text>(true)->text);
        return out;
    };
    EXPECT_EQ(rows(), (std::vector<std::string>{"Bob: 30", "> Żaneta: 12 (you)"}));
    EXPECT_EQ(ShownText("RankingButton"), "Rankings");
    Strings::SetLanguage("pl");
    EXPECT_EQ(rows(), (std::vector<std::string>{"Bob: 30", "> Żaneta: 12 (ty)"}));
    EXPECT_EQ(ShownText("RankingButton"), "Rankingi");
}

// The run in play, whichever kind of manager the scene carries.
void Play(MinigameTexts& f, float score, int coins) {
    if (MinigamesManager* m = MinigamesManager::Instance()) {
        m->StartGame();
        m->score = score;
        m->money = coins;
        if (auto* hop = f.engine.FindObjectOfType<GameManager>()) hop->points = static_cast<int>(score);
    } else if (Skate::Manager* s = Skate::Manager::Instance.Get()) {
        s->StartGame();
        s->score = score;
        s->Coins = coins;
    }
}
void Jackpot() {
    if (MinigamesManager* m = MinigamesManager::Instance()) m->JackPot();
    else Skate::Manager::Instance->JackPot();
}
int Multiplier() {
    if (MinigamesManager* m = MinigamesManager::Instance()) return m->JackpotMultiplier();
    return Skate::Manager::Instance->JackpotMultiplier();
}

void BackKey(MinigameTexts& f) { f.engine.FindObjectOfType<engine::BackKey>()->onBack(); }

void IntoTheWater(MinigameTexts& f) {
    auto* body = f.engine.Find("Turtle")->GetComponent<Body>();
    body->SetPosition({body->Position().x, -3.0f});
    f.Frames(2);
}

void BarRunsDry(MinigameTexts& f) {
    f.engine.FindObjectOfType<UI_Timer_Manager>()->currentValue = 0.0001f;
    f.Frames(2);
}

struct PanelCase {
    const char* what;
    int scene;
    const char* bestKey;
    std::optional<float> bestBefore;  // none: the minigame's first run
    float score;
    std::function<void(MinigameTexts&)> end;
    const char* reasonObject;
    const char* reason;
    const char* scoreLine;
    const char* bestLine;
    const char* coinsObject;
    const char* coinsLine;  // with 22 coins in the run
    const char* coinsAfterJackpot;  // the coins line once the wheel stopped, {0} the result
};

// The game-over panel, in one story and one order in every minigame: why the run ended, the
// score, the best counting this run, the coins to be paid, and a jackpot sum that is true before
// the wheel turns, while it turns and once it stops.
TEST_F(MinigameTexts, EveryMinigameTellsWhyTheBestTheCoinsAndATrueJackpotSum) {
    const PanelCase cases[] = {
        {"food catch, left by the back key, a first run", 2, "FoodCatch", std::nullopt, 26, BackKey, "GameOverTitle",
         "You stopped the run", "Score: 26", "Highscore: 26 (new!)", "RunCoins", "Coins: 22", "Coins: {0}"},
        {"climber, left by the back key, short of the best", 3, "JumpUp", 30.0f, 12, BackKey, "GameOverTitle",
         "You stopped the run", "Score: 12", "Highscore: 30", "RunCoins", "Coins: 22", "Coins: {0}"},
        {"skate, left by the back key, past the best", 4, "Skate", 30.0f, 40, BackKey, "BoardTitle", "You stopped the run",
         "40", "40 (new!)", "FinalCoins", "22", "{0}"},
        {"dinghy, in the water, level with the best", 5, "Dinghy", 12.0f, 12, IntoTheWater, "GameOverTitle", "You fell!",
         "Your score: 12", "Highscore: 12", "RunCoins", "Coins: 22", "Coins: {0}"},
        {"dinghy, the bar run dry, a first run", 5, "Dinghy", std::nullopt, 9, BarRunsDry, "GameOverTitle", "Time's up!",
         "Your score: 9", "Highscore: 9 (new!)", "RunCoins", "Coins: 22", "Coins: {0}"},
        {"tiles, left by the back key while the clock still ran", 6, "Tiles", 5.0f, 12, BackKey, "GameOverTitle",
         "You stopped the run", "Score: 12", "Highscore: 12 (new!)", "RunCoins", "Coins: 22", "Coins: {0}"},
        {"jet, left by the back key, a first run", 7, "TurtleJet", std::nullopt, 3, BackKey, "GameOverTitle",
         "You stopped the run", "Score: 3", "Highscore: 3 (new!)", "RunCoins", "Coins: 22", "Coins: {0}"},
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.what);
        store = SaveStore::InMemory();
        SaveStore::SetCurrent(store.get());
        if (c.bestBefore) store->SetFloat(c.bestKey, *c.bestBefore);
        Random::Seed(3);
        engine.LoadScene(c.scene);
        Frames(2);
        Play(*this, c.score, 22);
        Frames(1);
        c.end(*this);
        Frames(1);

        EXPECT_EQ(ShownText(c.reasonObject), c.reason);
        EXPECT_EQ(ShownText("FinalScore"), c.scoreLine);
        EXPECT_EQ(ShownText("Highscore"), c.bestLine);
        EXPECT_EQ(ShownText(c.coinsObject), c.coinsLine);

        // Before the first draw, and then while the wheel turns: the sum's result is not known yet.
        Jackpot();
        Frames(1);
        EXPECT_EQ(ShownText("CoinsBefore"), "22");
        EXPECT_EQ(ShownText("CoinsAfter"), "?");
        Frames(60);
        const int turning = Multiplier();
        ASSERT_GE(turning, 2);
        ASSERT_LE(turning, 9);
        EXPECT_EQ(ShownText("JackpotDraw"), std::to_string(turning)) << "the sum shows the draw the wheel shows";
        EXPECT_EQ(ShownText("CoinsAfter"), "?") << "no result while it turns";
        EXPECT_EQ(ShownText(c.coinsObject), c.coinsLine) << "what leaving now would pay";

        // Stopped: the sum and the coins to be paid agree with the draw it stopped on.
        Frames(7 * 60);
        const int m = Multiplier();
        const std::string result = std::to_string(22 * m);
        EXPECT_EQ(ShownText("JackpotDraw"), std::to_string(m));
        EXPECT_EQ(ShownText("CoinsAfter"), result);
        std::string after = c.coinsAfterJackpot;
        after.replace(after.find("{0}"), 3, result);
        EXPECT_EQ(ShownText(c.coinsObject), after);
    }
}

}  // namespace
