// Whole runs of turtle-pet through its command line, as the end-to-end tests of the game do.
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status = -1;
    std::string out;  // stdout and stderr together
};

// `prefix` goes before the program on the shell line: environment settings, or a wrapper.
Outcome Program(const std::string& args, const std::string& prefix = "") {
    const testsupport::ProgramRun r = testsupport::RunProgram(TP_TURTLE_PET, args, prefix);
    return {r.status, r.All()};
}

struct ProgramTest : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("tp-e2e-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    ProgramTest() {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~ProgramTest() override { fs::remove_all(dir); }
    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
    std::string Save() const { return "--save-dir " + (dir / "save").string(); }
};

TEST_F(ProgramTest, AHeadlessRunPlaysItsInputFileAndTheSaveShowsIt) {
    const auto input = Write("play.txt",
                             "at 0.2 tap 290 320\n"        // the demo's click counter, by position
                             "at 0.4 click PlayButton\n"    // and by name
                             "at 0.6 click NameInput\n"
                             "at 0.7 type Żółw Franek\n"
                             "at 0.8 key Return\n"
                             "at 1.0 click ListItem 3\n"
                             "at 1.1 drag 425 1382 800 1382 0.2\n");  // the turtle, across
    const Outcome run = Program("--headless " + Save() + " --scene 90 --input " + input + " --seconds 1.5 --seed 3 --now 2024-01-01T10:00:00");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, "") << "a headless run is silent: no sound device, no display, no error lines";
    const Outcome dump = Program(Save() + " --dump-save");
    ASSERT_EQ(dump.status, 0) << dump.out;
    EXPECT_NE(dump.out.find("demoClicks\tint\t2\n"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("demoName\tstring\tŻółw Franek\n"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("demoLastListItem\tint\t3\n"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("demoTurtleX\tint\t135\n"), std::string::npos) << dump.out;
}

TEST_F(ProgramTest, BadInputLinesAreRefusedBeforeTheRunWithTheirLineNumbers) {
    const auto input = Write("bad.txt", "at 1 tap 10 20\nat two tap 1 2\nat 3 fly\n");
    const Outcome run = Program("--headless " + Save() + " --input " + input);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.out.find("bad.txt: line 2: \"two\" is not a time"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("bad.txt: line 3: unknown action \"fly\""), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(dir / "save" / "save.db")) << "nothing runs";
}

TEST_F(ProgramTest, UnknownOptionsAndBadValuesExitWithStatusTwo) {
    for (const std::string args : {"--fly", "--frames zero", "--seconds", "--now yesterday", "--scene 98 --headless"}) {
        const Outcome run = Program(args + " " + Save());
        EXPECT_EQ(run.status, 2) << args << ": " << run.out;
        EXPECT_NE(run.out.find("turtle-pet: "), std::string::npos) << run.out;
    }
    const Outcome help = Program("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--dump-save"), std::string::npos);
}

// Reads a PNG's pixels through ImageMagick-free means: the program's own screenshot is checked
// by its file size and by how many distinct bytes the compressed data holds, which a flat
// colour keeps tiny. Reading the IDAT chunk sizes is enough to tell.
std::size_t PngDataBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), {});
    if (data.size() < 8 || data.compare(1, 3, "PNG") != 0) return 0;
    std::size_t total = 0;
    for (std::size_t at = 8; at + 8 <= data.size();) {
        const auto* p = reinterpret_cast<const unsigned char*>(data.data() + at);
        const std::size_t len = (std::size_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
        if (data.compare(at + 4, 4, "IDAT") == 0) total += len;
        at += 12 + len;
    }
    return total;
}

TEST_F(ProgramTest, AScreenshotUnderXvfbIsNotOneFlatColour) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path shot = dir / "shot.png";
    const Outcome run = Program(Save() + " --frames 10 --screenshot " + shot.string(),
                            // The X and D-Bus client libraries keep a few blocks to the end of the
                            // process; our own leaks are caught by every headless run.
                            "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1080x1920x24' ");
    ASSERT_EQ(run.status, 0) << run.out;
    // The game's own debug lines may show; the sound and display libraries must say nothing.
    for (const char* noise : {"ALSA", "audio", "sound", "Sound", "SDL"})
        EXPECT_EQ(run.out.find(noise), std::string::npos) << "no sound device here, and not a line about it:\n" << run.out;
    ASSERT_TRUE(fs::exists(shot)) << run.out;
    // A flat 540 x 960 frame compresses to a few kilobytes; the demo scene is far richer.
    EXPECT_GT(PngDataBytes(shot), 20000u);
}

// Width and height from a PNG's header.
std::pair<int, int> PngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24] = {};
    in.read(reinterpret_cast<char*>(h), 24);
    auto be = [&](int i) { return (h[i] << 24) | (h[i + 1] << 16) | (h[i + 2] << 8) | h[i + 3]; };
    return {be(16), be(20)};
}

TEST_F(ProgramTest, ALandscapeSceneTurnsTheScreenAndTheHomeSceneTurnsItBack) {
    const fs::path wide = dir / "wide.png", back = dir / "back.png";
    Outcome run = Program("--headless " + Save() + " --scene 99 --frames 3 --screenshot " + wide.string());
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(PngSize(wide), std::make_pair(1920, 1080));
    const auto input = Write("back.txt", "at 0.2 key Escape\n");
    run = Program("--headless " + Save() + " --scene 99 --seconds 0.5 --input " + input + " --screenshot " + back.string());
    ASSERT_EQ(run.status, 0) << run.out;
    // The orientation stays as forced until a scene forces it again: the home scene, which
    // Escape loads, turns the screen back to portrait.
    EXPECT_EQ(PngSize(back), std::make_pair(1080, 1920));
}

TEST_F(ProgramTest, AHeadlessScreenshotIsDrawnWithoutADisplay) {
    const fs::path shot = dir / "headless.png";
    const Outcome run = Program("--headless " + Save() + " --seconds 0.5 --screenshot " + shot.string() + " --at 0.25", "DISPLAY= ");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_GT(PngDataBytes(shot), 20000u);
}

}  // namespace
