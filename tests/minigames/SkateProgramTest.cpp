// The skate runner through the program's command line, as a player reaches it: from the home
// games list, in landscape, and back home upright whichever way the player leaves.
#include "platform/storage/SaveStore.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace fs = std::filesystem;

namespace {

using testsupport::Float;
using testsupport::ParseDump;
using testsupport::ProgramRun;

// A PNG's width and height, from its header.
std::pair<std::uint32_t, std::uint32_t> PngSize(const fs::path& file) {
    // A missing or short file leaves zeros in the buffer, so the size comes back smaller than
    // expected, 0 by 0 for a missing file, and the caller's comparison fails instead of reading
    // garbage.
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    // PNG stores its numbers with the high byte first: the bytes 0, 0, 7, 128 give 7 * 256 + 128 =
    // 1920. Each byte is widened before its shift so that the top one cannot overflow an int.
    auto be = [&](int at) {
        return (std::uint32_t{h[at]} << 24) | (std::uint32_t{h[at + 1]} << 16) | (std::uint32_t{h[at + 2]} << 8) | h[at + 3];
    };
    // The width sits after the 8-byte signature and the first chunk's 4-byte length and 4-byte
    // type, which makes offset 16; the height follows it.
    return {be(16), be(20)};
}

struct SkateProgram : ::testing::Test {
    // The process id and test name keep tests that run side by side out of each other's saves. The
    // test info exists here because the fixture is built while its test is the current one.
    fs::path dir = fs::temp_directory_path() /
                   ("skate-e2e-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override {
        // Wiping first lets SetUp be called again in the middle of a test, which the loop over the
        // ways home depends on.
        fs::remove_all(dir);
        fs::create_directories(dir / "save");
        auto store = engine::SaveStore::Open(dir / "save" / "save.db");
        store->SetFloat("money", 100.0f);
        // The payouts below are measured from this 50: 60 means one finished run was paid, 70
        // means two.
        store->SetFloat("happy", 50.0f);
        store->SetFloat("energy", 80.0f);
        store->SetInt("RoomID", 3);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the program on this fixture's save with a fixed clock and seed, so a script meets the
    // same run each time. The scene is a build index: 0 starts at home, 4 goes straight to the
    // runner.
    ProgramRun Play(const std::string& input, double seconds, int scene, const fs::path& shot) {
        const fs::path file = dir / "input.txt";
        // The stream is a temporary, closed at the end of this statement, so the script is fully
        // on disk before the program opens it.
        std::ofstream(file) << input;
        return testsupport::RunProgram(TP_TURTLE_PET, "--headless --now 2025-03-01T10:00:00 --save-dir '" + (dir / "save").string() +
                                                          "' --scene " + std::to_string(scene) + " --seed 2 --input '" + file.string() +
                                                          "' --seconds " + std::to_string(seconds) + " --screenshot '" + shot.string() +
                                                          "' --dump-save",
                                       "SDL_AUDIODRIVER=dummy");
    }
};

TEST_F(SkateProgram, TheRunnerIsPlayedInLandscape) {
    const fs::path shot = dir / "skate.png";
    // The program stops at 2 s with the runner still open, so the picture shows the runner's own
    // orientation.
    const ProgramRun r = Play("at 0.5 click StartButton\n", 2, 4, shot);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(PngSize(shot), (std::pair<std::uint32_t, std::uint32_t>{1920, 1080}));
}

// From the games list into the runner and home again by every way out: Exit, Restart then
// Exit, and the back key (which ends the run first). Each pays once and home is upright.
TEST_F(SkateProgram, EveryWayHomeFromTheRunnerIsUprightAndPaysOnce) {
    // The shared opening ends with Escape at 2.5 s, so each way below starts from a run that is
    // already over.
    const std::string into = "at 0.3 click OpenButton\nat 0.6 click Game4\nat 1.2 click StartButton\nat 2.5 key Escape\n";
    struct Way {
        const char* name;
        std::string input;
        // The happiness expected in the save afterwards, before the small loss at home.
        float happy;
        double seconds;
    };
    // Exit pays one run, 50 + 10 = 60; Restart pays the first and Exit the second, 50 + 20 = 70.
    // Each script stops 0.7 s after its last action, long enough to be home and short enough for
    // the loss there to stay within 0.2.
    for (const Way& way : {Way{"Exit", into + "at 3.5 click ExitButton\n", 60.0f, 4.2},
                           Way{"Restart then Exit", into + "at 3.5 click RestartButton\nat 4.5 click StartButton\nat 5.5 key Escape\nat 6.5 click ExitButton\n", 70.0f, 7.2},
                           Way{"the back key", into + "at 3.5 key Escape\nat 3.6 key Escape\n", 60.0f, 4.3}}) {
        SCOPED_TRACE(way.name);
        // The framework calls SetUp once per test, so without this call the second way would start
        // from the first one's save and its payout.
        SetUp();
        const fs::path shot = dir / "home.png";
        const ProgramRun r = Play(way.input, way.seconds, 0, shot);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err.find("to click"), std::string::npos) << "every click found its button:\n" << r.err;
        EXPECT_EQ(PngSize(shot), (std::pair<std::uint32_t, std::uint32_t>{1080, 1920})) << "home is upright again";
        const auto save = ParseDump(r.out);
        // A few seconds at home take a little happiness away again.
        EXPECT_NEAR(save.at("happy").AsFloat(), way.happy, 0.2f);
        EXPECT_EQ(save.at("money"), Float("100")) << "no coin in the first seconds";
    }
}

// The click on JackpotButton is a probe: it finds its target if the board is up. Happiness is
// compared exactly, since the run has ended but nobody has left or restarted yet.
TEST_F(SkateProgram, TheBackKeyDuringARunEndsItAndPaysNothingYet) {
    const ProgramRun r = Play("at 0.5 click StartButton\nat 1.5 key Escape\nat 2 click JackpotButton\n", 3, 4, dir / "board.png");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("to click"), std::string::npos) << "the board showed after the back key:\n" << r.err;
    const auto save = ParseDump(r.out);
    EXPECT_EQ(save.at("happy"), Float("50"));
    EXPECT_EQ(PngSize(dir / "board.png").first, 1920u) << "still in the runner";
}

}  // namespace
