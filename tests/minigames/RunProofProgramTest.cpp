// A run's proof through the program's command line: every minigame's run is recorded as it is
// played, and `--verify-run` plays it again to the same score and coins; a proof changed in any
// way that matters is refused with its own exit status.
#include "MinigameProgram.h"
#include "cloud/RunSeed.h"
#include "platform/storage/SaveStore.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testsupport::ProgramRun;

struct Recorded {
    ProgramRun run;
    json proof;
};

struct RunProofProgram : ::testing::Test, MinigameProgram {
    RunProofProgram() : MinigameProgram("run-proof") {}

    // Plays `input` in `scene` from a save whose turtle wears a hat and a painted head, and
    // reads back the proof the run's end wrote.
    Recorded Record(int scene, const std::string& input, double seconds, int seed = 2) {
        FreshSave();
        {
            auto store = engine::SaveStore::Open(dir / "save" / "save.db");
            store->SetInt("hat", 1);
            store->SetInt("Colorhead", 3);
        }
        const fs::path file = dir / "proof.json";
        fs::remove(file);
        Recorded r;
        r.run = RunGame(TP_TURTLE_PET, input, seconds, scene, seed, "save", "--record-run '" + file.string() + "'");
        std::ifstream in(file);
        if (in) r.proof = json::parse(in, nullptr, false);
        return r;
    }

    ProgramRun Verify(const json& proof, const std::string& name = "check") {
        return VerifyText(proof.dump(), name);
    }
    ProgramRun VerifyText(const std::string& text, const std::string& name = "check") {
        const fs::path file = dir / (name + ".json");
        std::ofstream(file, std::ios::binary) << text;
        return testsupport::RunProgram(TP_TURTLE_PET,
                                       "--headless --verify-run '" + file.string() + "' --save-dir '" +
                                           (dir / ("replay-" + name)).string() + "'",
                                       "SDL_AUDIODRIVER=dummy");
    }
};

// As the replay writes them: the score in the shortest text that reads back as the same float.
std::string Figures(const json& proof) {
    char score[32];
    const auto end = std::to_chars(score, score + sizeof score, proof["score"].get<float>()).ptr;
    return "score=" + std::string(score, end) + " coins=" + std::to_string(proof["coins"].get<int>());
}

std::string Log(const fs::path& saveDir) {
    std::ifstream in(saveDir / "log.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct MinigameRun {
    const char* name;
    int scene;
    const char* board;
    const char* input;
    double seconds;
};

// Runs a player could play, each to its end: the turtle's own fall, the clock's end or the
// back key.
const MinigameRun kRuns[] = {
    {"FoodCatch", 2, "FoodCatch",
     "at 0.5 drag 540 1700 800 1700 1\nat 2 drag 800 1700 300 1700 2\nat 5 drag 300 1700 700 1700 2\nat 10 key Escape\n", 12},
    {"Climber", 3, "JumpUp", "at 0.5 down 540 1500\nat 0.7 move 700 1500\nat 1.5 move 300 1500\nat 2.5 move 500 1500\nat 3 up 500 1500\n",
     20},
    {"Skate", 4, "Skate", "at 0.5 click StartButton\nat 4.65 key Space\nat 10 key Space\nat 12.5 key Escape\n", 14},
    {"Dinghy", 5, "Dinghy",
     "at 0.5 tap 300 1200\nat 1.2 tap 300 1200\nat 2 tap 800 1200\nat 3 tap 300 1200\nat 4 tap 300 1200\nat 10 key Escape\n", 12},
    {"Tiles", 6, "Tiles", "at 0.5 click StartButton\nat 1 tap 291 751\nat 2 tap 789 1249\nat 3 tap 291 1249\nat 14 key Escape\n", 16},
    {"Jet", 7, "TurtleJet", "at 0.5 key Space\nat 0.9 key Space\nat 1.3 key Space\nat 1.7 key Space\nat 2.1 key Space\nat 10 key Escape\n",
     12},
};

TEST_F(RunProofProgram, EveryMinigamesRecordedRunReplaysToItsClaim) {
    int scored = 0;
    for (const MinigameRun& m : kRuns) {
        SCOPED_TRACE(m.name);
        const Recorded r = Record(m.scene, m.input, m.seconds);
        ASSERT_EQ(r.run.status, 0) << r.run.err;
        ASSERT_TRUE(r.proof.is_object()) << "the run's end wrote its proof";
        EXPECT_EQ(r.proof["format"], 1);
        EXPECT_EQ(r.proof["game"], "turtle-pet");
        EXPECT_EQ(r.proof["kind"], "desktop");
        EXPECT_EQ(r.proof["scene"], m.scene);
        EXPECT_EQ(r.proof["board"], m.board);
        EXPECT_EQ(r.proof["outfit"], json({{"Colorhead", 3}, {"hat", 1}})) << "the look the scene read";
        EXPECT_GT(r.proof["frames"].get<long>(), 30);
        EXPECT_NE(r.proof["input"].get<std::string>().find("at "), std::string::npos);
        if (r.proof["score"].get<float>() > 0.0f) ++scored;

        const ProgramRun v = Verify(r.proof, m.name);
        EXPECT_EQ(v.status, 0) << v.All();
        EXPECT_EQ(v.out, "verify-run: ok " + Figures(r.proof) + "\n");
        const std::string log = Log(dir / (std::string("replay-") + m.name));
        EXPECT_NE(log.find("Frames drawn: 0 of"), std::string::npos) << "a replay draws nothing:\n" << log;
    }
    EXPECT_GE(scored, 4) << "the runs score, so a changed score is a real change";
}

// The recorded input, replayed by the program's own --input with the proof's seed, is the same
// run again: the writer's file is what the reader reads.
TEST_F(RunProofProgram, TheRecordedInputPlaysTheSameRunAsTheInputItRecorded) {
    const Recorded first = Record(3, kRuns[1].input, 20, 7);
    ASSERT_EQ(first.run.status, 0) << first.run.err;
    ASSERT_TRUE(first.proof.is_object());
    const Recorded again = Record(3, first.proof["input"].get<std::string>(), 20, 7);
    ASSERT_TRUE(again.proof.is_object());
    EXPECT_EQ(again.proof["score"], first.proof["score"]);
    EXPECT_EQ(again.proof["frames"], first.proof["frames"]);
    EXPECT_EQ(again.proof["input"], first.proof["input"]) << "a recording of a recording is the recording";
}

// A player reaches a run from home, some while into the session, and may restart it: the physics
// and the clock have a history by then, which a replay in a fresh program has not. Both runs
// replay all the same.
TEST_F(RunProofProgram, ARunStartedFromHomeAndOneRestartedReplayToo) {
    const std::string fromHome = "at 20.37 click OpenButton\nat 20.71 click Game3\nat 21.5 down 540 1500\nat 21.7 move 700 1500\n"
                                 "at 22.5 move 300 1500\nat 23.5 move 500 1500\nat 24 up 500 1500\n";
    const std::string restarted = fromHome + "at 40 click RestartButton\nat 41 down 540 1500\nat 41.3 move 800 1500\nat 42 up 800 1500\n";
    int n = 0;
    for (const std::string& input : {fromHome, restarted}) {
        SCOPED_TRACE(n == 0 ? "from home" : "restarted");
        FreshSave();
        engine::SaveStore::Open(dir / "save" / "save.db")->SetInt("RoomID", 3);
        const fs::path file = dir / "proof.json";
        fs::remove(file);
        const ProgramRun r = RunGame(TP_TURTLE_PET, input, 60, 0, 9, "save", "--record-run '" + file.string() + "'");
        ASSERT_EQ(r.status, 0) << r.err;
        std::ifstream in(file);
        ASSERT_TRUE(in) << "the run was played: " << r.All();
        const json proof = json::parse(in, nullptr, false);
        EXPECT_EQ(proof["scene"], 3);
        const ProgramRun v = Verify(proof, "home-" + std::to_string(n++));
        EXPECT_EQ(v.status, 0) << v.All();
        EXPECT_EQ(v.out, "verify-run: ok " + Figures(proof) + "\n");
    }
}

// A player's window runs at whatever pace the machine keeps; while a run records, each frame is
// 1/60 s of game time all the same, so the run replays headless frame for frame.
TEST_F(RunProofProgram, ARunPlayedInAWindowReplaysHeadless) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    FreshSave();
    const fs::path input = dir / "window-input.txt", file = dir / "window-proof.json";
    std::ofstream(input) << kRuns[1].input;
    const ProgramRun r = testsupport::RunProgram(
        TP_TURTLE_PET,
        "--save-dir '" + (dir / "save").string() + "' --scene 3 --seed 5 --seconds 9 --input '" + input.string() +
            "' --record-run '" + file.string() + "'",
        "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1080x1920x24' ");
    ASSERT_EQ(r.status, 0) << r.All();
    std::ifstream in(file);
    ASSERT_TRUE(in) << r.All();
    const json proof = json::parse(in, nullptr, false);
    const ProgramRun v = Verify(proof, "window");
    EXPECT_EQ(v.status, 0) << v.All();
    EXPECT_EQ(v.out, "verify-run: ok " + Figures(proof) + "\n");
}

TEST_F(RunProofProgram, AChangedProofIsRefusedWithItsReason) {
    const Recorded r = Record(3, kRuns[1].input, 20);
    ASSERT_TRUE(r.proof.is_object()) << r.run.All();
    ASSERT_GT(r.proof["score"].get<float>(), 0.0f);
    const std::string input = r.proof["input"].get<std::string>();

    struct Forgery {
        const char* name;
        std::function<void(json&)> edit;
        int status;
        const char* says;
    };
    const Forgery forgeries[] = {
        {"score", [](json& p) { p["score"] = p["score"].get<float>() + 1.0f; }, 3, "verify-run: mismatch score="},
        {"a tiny score", [](json& p) { p["score"] = p["score"].get<double>() + 1e-4; }, 3, "verify-run: mismatch score="},
        {"coins", [](json& p) { p["coins"] = 50; }, 3, "verify-run: mismatch score="},
        {"seed", [](json& p) { p["seed"] = std::to_string(std::stoull(p["seed"].get<std::string>()) + 1); }, 3, "verify-run: mismatch"},
        // The finger's last move taken further right: the turtle lands elsewhere.
        {"input", [input](json& p) { p["input"] = input.substr(0, input.find("at 2.5")) + "at 2.5 move 900 1500\n" +
                                                  input.substr(input.find("at 3 ")); }, 3, "verify-run: mismatch"},
        {"board", [](json& p) { p["board"] = "Dinghy"; }, 3, "verify-run: mismatch"},
        {"frames", [](json& p) { p["frames"] = p["frames"].get<long>() - 10; }, 3, "verify-run: mismatch"},
        {"version", [](json& p) { p["version"] = "9.9.9"; }, 5, "verify-run: unknown version 9.9.9\n"},
        {"a kind no build is", [](json& p) { p["kind"] = "console"; }, 5, "verify-run: unknown version"},
        // The browser's build plays the same simulation: its runs replay here as they are.
        {"the web build's run", [](json& p) { p["kind"] = "web"; }, 0, "verify-run: ok score="},
        {"format", [](json& p) { p["format"] = 2; }, 4, "verify-run: malformed"},
        {"game", [](json& p) { p["game"] = "other"; }, 4, "verify-run: malformed"},
        {"no coins", [](json& p) { p.erase("coins"); }, 4, "verify-run: malformed no \"coins\""},
        {"score as text", [](json& p) { p["score"] = "99"; }, 4, "verify-run: malformed"},
        {"outfit beyond the look", [](json& p) { p["outfit"]["money"] = 5000; }, 4, "verify-run: malformed"},
        {"a bad input line", [](json& p) { p["input"] = "at 1 jump\n"; }, 4, "verify-run: malformed input line 1"},
        {"the home scene", [](json& p) { p["scene"] = 0; }, 4, "verify-run: malformed scene 0"},
        {"no frames", [](json& p) { p["frames"] = 0; }, 4, "verify-run: malformed"},
        {"a negative nonce", [](json& p) { p["nonce"] = -1; }, 4, "verify-run: malformed"},
        {"a seed past 64 bits", [](json& p) { p["seed"] = "18446744073709551616"; }, 4, "verify-run: malformed"},
    };
    for (const Forgery& f : forgeries) {
        SCOPED_TRACE(f.name);
        json forged = r.proof;
        f.edit(forged);
        const ProgramRun v = Verify(forged);
        EXPECT_EQ(v.status, f.status) << v.All();
        EXPECT_EQ(v.out.rfind(f.says, 0), 0u) << v.out;
        EXPECT_EQ(std::count(v.out.begin(), v.out.end(), '\n'), 1) << "one line:\n" << v.out;
    }
    for (const char* text : {"", "not json", "[1,2]", "{\"format\":1"}) {
        const ProgramRun v = VerifyText(text);
        EXPECT_EQ(v.status, 4) << text << "\n" << v.All();
        EXPECT_EQ(v.out.rfind("verify-run: malformed", 0), 0u) << v.out;
    }
    // The original still passes after all that: the forgeries changed nothing of it.
    EXPECT_EQ(Verify(r.proof).status, 0);
}

TEST_F(RunProofProgram, AProofFileThatIsNoFileOrTooLargeIsMalformed) {
    const ProgramRun missing = testsupport::RunProgram(
        TP_TURTLE_PET, "--headless --verify-run '" + (dir / "none.json").string() + "' --save-dir '" + (dir / "r").string() + "'");
    EXPECT_EQ(missing.status, 4) << missing.All();
    EXPECT_EQ(missing.out.rfind("verify-run: malformed cannot read", 0), 0u) << missing.out;
    const ProgramRun huge = testsupport::RunProgram(TP_TURTLE_PET, "--headless --verify-run /dev/zero --save-dir '" + (dir / "r").string() + "'");
    EXPECT_EQ(huge.status, 4) << huge.All();
}

}  // namespace
