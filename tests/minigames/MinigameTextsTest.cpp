// The minigames' texts in each language, on the scenes as the program builds them: a change of
// language reaches every label on screen at once, and the texts the runs write (scores, counts,
// the sign-in prompt) follow it too.
#include "minigames/dinghy/DinghyScene.h"
#include "minigames/dinghy/GameManager.h"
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
#include "platform/render/Screen.h"
#include "platform/resources/Strings.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Text.h"

#include "MinigameScenes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Gives each test its own engine with the minigame scenes registered and a save store in memory,
// so saves and language do not carry over from one test to the next.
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

    void Load(int index) {
        Random::Seed(1);
        engine.LoadScene(index);
        // One frame passes so that texts written when the scene comes to life are in place before
        // a test reads them.
        engine.Frame(1.0 / 60.0);
    }
    // The text an object shows: its own, or its label's if it is a button. Hidden panels count.
    Text* Shown(const std::string& name) {
        // Removed objects are skipped because the engine may still list them. A namesake without a
        // text does not end the search, and the `true` below lets hidden labels count.
        for (const auto& o : engine.Objects())
            if (o->name == name && !o->IsRemoved())
                if (Text* t = o->GetComponentInChildren<Text>(true)) return t;
        return nullptr;
    }
    std::string ShownText(const std::string& name) {
        Text* t = Shown(name);
        // A missing label yields a marker such as "<no HintText>", so the comparison fails with a
        // readable message instead of crashing on null.
        return t ? t->text : "<no " + name + ">";
    }
    // Ends a run the way the minigames do, with 12 points and 22 coins in it.
    void EndRun() {
        // The skate runner has a manager of its own and is reached through the second branch, when
        // there is no MinigamesManager.
        if (MinigamesManager* m = MinigamesManager::Instance()) {
            m->StartGame();
            // Score and coins are set between StartGame and GameOver: a start may clear them, and
            // the end of the run puts them on the panel.
            m->score = 12.0f;
            m->money = 22;
            // The dinghy's manager keeps its own points, so these get the same 12. In the other
            // scenes the search finds nothing.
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

// The numbers in these rows are tied to the test code: 30 is the best score saved before the load,
// 12 and 22 are the points and coins EndRun sets. Changing one side means changing the other.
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
          {"RunCoins", "22", "22"},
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
struct SignedInCloud : MinigamesManager::Cloud {
    bool SignedIn() const override { return true; }
    std::string Nickname() const override { return "Żaneta"; }
    // The callback is left uncalled: the ranking list in this test comes from ReadTopTen alone.
    void ReadEntry(const std::string&, std::function<void(const std::string*)>) override {}
    void ReadTopTen(const std::string&, std::function<void(const std::vector<std::pair<std::string, double>>&)> done) override {
        // Handed over with the lower score first, so the expected order, Bob's 30 above 12, shows
        // that the rows are sorted.
        done({{"Żaneta", 12.0}, {"Bob", 30.0}});
    }
    void UpdateLeaderboard(const std::string&, float) override {}
    void WriteMoney(float) override {}
};

TEST_F(MinigameTexts, TheOwnRankingRowIsMarkedInTheLanguageShown) {
    SignedInCloud cloud;
    MinigamesManager::cloud = &cloud;
    Load(7);
    MinigamesManager::Instance()->LoadGlobalRanking();
    auto rows = [this] {
        std::vector<std::string> out;
        // Rows already removed can still be among the children when the list is rebuilt within a
        // frame; counting them would show old and new rows together.
        for (SceneObject* row : MinigamesManager::Instance()->gridTransform->Children())
            if (!row->IsRemoved()) out.push_back(row->GetComponentInChildren<Text>(true)->text);
        return out;
    };
    // The own row is the one whose name equals Nickname(). It gets "> " in front and the marker
    // behind, and the score 12.0 is shown without decimals.
    EXPECT_EQ(rows(), (std::vector<std::string>{"Bob: 30", "> Żaneta: 12 (you)"}));
    EXPECT_EQ(ShownText("RankingButton"), "Rankings");
    Strings::SetLanguage("pl");
    // Only the marker changes with the language; names, scores and order stay. The rows are read
    // again without reloading the ranking.
    EXPECT_EQ(rows(), (std::vector<std::string>{"Bob: 30", "> Żaneta: 12 (ty)"}));
    EXPECT_EQ(ShownText("RankingButton"), "Rankingi");
}

}  // namespace
