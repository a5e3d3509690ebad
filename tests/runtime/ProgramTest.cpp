// Whole runs of turtle-pet through its command line, as the end-to-end tests of the game do.
#include "platform/storage/SaveStore.h"
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <sys/wait.h>
#include <unistd.h>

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
    fs::path dir = testsupport::ScratchDir("tp-e2e-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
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

// A finger held down while the scene goes (a phone's back button pressed with the other hand)
// must not leave the UI holding the old scene's canvas: the sanitizer build runs these too. Each
// case holds a press on a control of the first scene, changes the scene one way or another, moves
// and lifts the finger in the new one, then clicks a control only the new scene has.
TEST_F(ProgramTest, APressHeldAcrossASceneChangeMovesAndLiftsInTheNewScene) {
    struct Case {
        const char* how;
        int scene;
        const char* before;  // what leads up to the press
        const char* press;   // the point held from 1.0 s
        const char* change;  // at 1.3 s
        const char* arrival;  // a control of the scene it ends in
    };
    const Case cases[] = {
        {"Escape from the wardrobe home", 1, "", "100 100", "key Escape", "LvlButton"},
        {"Escape from the climber before its run (its own back claim leaves)", 3, "", "540 1800", "key Escape", "LvlButton"},
        {"Escape from the tiles before their run", 6, "", "100 100", "key Escape", "LvlButton"},
        {"Escape from the landscape runner to home, upright", 4, "", "960 710", "key Escape", "LvlButton"},
        {"the wardrobe's exit button", 1, "", "600 1700", "click ExitButton", "LvlButton"},
        {"home's wardrobe button", 0, "at 0.1 click GuideSkip\n", "100 1800", "click WardrobeButton", "RandomItemButton"},
        {"the games list, whose buttons get their action in code", 0, "at 0.1 click GuideSkip\nat 0.2 key Left\nat 0.3 key Left\nat 0.5 click OpenButton\n",
         "100 1800", "click Game3", "StartRankingButton"},
        {"the tiles' restart after a run", 6, "at 0.3 click StartButton\nat 0.6 key Escape\n", "540 960", "click RestartButton",
         "StartButton"},
        {"the jet's restart after a run", 7, "at 0.3 key Space\nat 0.6 key Escape\n", "540 960", "click RestartButton",
         "StartRankingButton"},
    };
    for (const Case& c : cases) {
        const std::string script = std::string(c.before) + "at 1.0 down " + c.press + "\nat 1.3 " + c.change +
                                   "\nat 1.8 move 600 900\nat 2.2 up 600 900\nat 2.5 click " + c.arrival + "\n";
        fs::remove_all(dir / "save");
        const Outcome run = Program("--headless " + Save() + " --scene " + std::to_string(c.scene) + " --seed 1 --now 2024-01-01T10:00:00 --seconds 3 --input " +
                                    Write("held.txt", script));
        EXPECT_EQ(run.status, 0) << c.how << ": no freed memory touched:\n" << run.out;
        EXPECT_EQ(run.out.find("no active UI object"), std::string::npos) << c.how << ": the scene did not change:\n" << run.out;
    }
}

// Every bad value stops the program before anything runs, with one line saying what is wrong.
TEST_F(ProgramTest, BadOptionValuesAndInputFilesStopWithStatusTwoAndSayWhy) {
    const std::string longLine = Write("long.txt", "at 1 type " + std::string(70000, 'a') + "\n");
    const std::string late = Write("late.txt", "at 1e18 tap 540 960\n");
    struct Case {
        std::string args;
        std::string says;
    };
    const Case cases[] = {
        {"--seconds 1e18", "turtle-pet: --seconds takes at most 1000000000 seconds, not \"1e18\""},
        {"--frames 99999999999999999999", "turtle-pet: --frames takes at most 60000000000 frames"},
        {"--now 2024-02-30T10:00:00", "turtle-pet: --now needs a time like 2024-01-01T10:00:00, not \"2024-02-30T10:00:00\""},
        {"--now 2024-01-01T-1:-1:-1", "turtle-pet: --now needs a time like 2024-01-01T10:00:00, not \"2024-01-01T-1:-1:-1\""},
        {"--ads maybe", "turtle-pet: --ads wants on or off, not \"maybe\""},
        {"--ad-fill-rate 5", "turtle-pet: --ad-fill-rate wants a share from 0 to 1, not \"5\""},
        {"--ad-show-failure -0.5", "turtle-pet: --ad-show-failure wants a share from 0 to 1, not \"-0.5\""},
        {"--ad-fill-rate nan", "turtle-pet: --ad-fill-rate wants a share from 0 to 1, not \"nan\""},
        {"--ad-latency inf", "turtle-pet: --ad-latency wants seconds, not \"inf\""},
        {"--cloud 127.0.0.1:8787", "turtle-pet: --cloud wants an http:// or https:// address, not \"127.0.0.1:8787\""},
        {"--save-dir ''", "turtle-pet: --save-dir needs a value"},
        // A file that never ends is read no further than the cap.
        {"--input /dev/zero", "turtle-pet: the input file /dev/zero is larger than 8 MiB, the most an input file may hold"},
        {"--input " + longLine, longLine + ": line 1: longer than 65536 bytes, the most an input line may hold"},
        {"--input " + late, late + ": line 1: time 1e18 is past 1000000000 seconds"},
        {"--input " + dir.string(), "turtle-pet: cannot read the input file " + dir.string()},
    };
    for (const Case& c : cases) {
        const Outcome run = Program("--headless " + Save() + " " + c.args);
        EXPECT_EQ(run.status, 2) << c.args << ": " << run.out;
        EXPECT_EQ(run.out.rfind(c.says, 0), 0u) << c.args << ": " << run.out;
        EXPECT_FALSE(fs::exists(dir / "save")) << c.args << ": nothing runs";
    }
    // A file of garbage is named by its first bad lines, not by every one.
    std::string garbage;
    for (int i = 0; i < 25; ++i) garbage += "garbage\n";
    const std::string file = Write("garbage.txt", garbage);
    const Outcome run = Program("--headless " + Save() + " --input " + file);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 21) << run.out;
    EXPECT_NE(run.out.find(file + ": line 20: "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(file + ": and 5 more bad lines\n"), std::string::npos) << run.out;
}

// A headless run asked to stop (a terminal's Ctrl+C, a service manager's SIGTERM) ends as the
// window's close does: the quit hooks save the pet, and the program exits 0. The saved pet holds a
// need out of range, which the pet brings back into range when it loads and writes back only when
// it next saves: five seconds in, or at the quit, and the run is stopped well before five seconds.
TEST_F(ProgramTest, AStoppedHeadlessRunEndsCleanlyAndSavesThePet) {
    for (const int signal : {SIGTERM, SIGINT}) {
        fs::remove_all(dir / "save");
        ASSERT_EQ(Program("--headless " + Save() + " --frames 1 --now 2024-01-01T10:00:00").status, 0) << "a pet to start from";
        engine::SaveStore::Open(dir / "save" / "save.db")->SetFloat("hunger", 150.0f);
        const std::string saveDir = (dir / "save").string();
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // As a terminal would deliver it, whatever the test runner left ignored.
            std::signal(SIGINT, SIG_DFL);
            std::signal(SIGTERM, SIG_DFL);
            std::freopen("/dev/null", "w", stderr);
            ::execl(TP_TURTLE_PET, TP_TURTLE_PET, "--headless", "--realtime", "--save-dir", saveDir.c_str(), "--seconds", "600",
                    "--seed", "1", "--now", "2024-01-01T10:00:00", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Stopped once the pet has loaded (it says so of the hunger out of range).
        const auto started = std::chrono::steady_clock::now();
        auto since = [&] { return std::chrono::steady_clock::now() - started; };
        bool loaded = false;
        while (!loaded && since() < std::chrono::seconds(20)) {
            std::ifstream log(dir / "save" / "log.txt");
            loaded = std::string((std::istreambuf_iterator<char>(log)), {}).find("The save holds hunger 150") != std::string::npos;
            if (!loaded) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ::kill(pid, signal);
        int status = 0;
        pid_t done = 0;
        for (const auto stopAt = since() + std::chrono::seconds(20); (done = ::waitpid(pid, &status, WNOHANG)) == 0 && since() < stopAt;)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (done == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
        ASSERT_TRUE(loaded) << "the pet never loaded";
        ASSERT_EQ(done, pid) << "signal " << signal << " did not stop the run";
        ASSERT_TRUE(WIFEXITED(status)) << "signal " << signal << " killed the run instead of ending it";
        EXPECT_EQ(WEXITSTATUS(status), 0) << signal;
        const Outcome dump = Program(Save() + " --dump-save");
        EXPECT_NE(dump.out.find("hunger\tfloat\t100\n"), std::string::npos) << "signal " << signal << ": the quit saved the pet\n"
                                                                          << dump.out;
    }
}

TEST_F(ProgramTest, TheMuteIsKeptInTheSaveAndTheNextLaunchStartsFromIt) {
    const std::string run = "--headless " + Save() + " --seed 1 --now 2024-01-01T10:00:00 --dump-save --input ";
    const Outcome untouched = Program("--headless " + Save() + " --seconds 0.2 --dump-save");
    ASSERT_EQ(untouched.status, 0) << untouched.out;
    EXPECT_EQ(untouched.out.find("muted\t"), std::string::npos) << "a run that never mutes writes no mute";
    const Outcome muting = Program(run + Write("mute.txt", "at 0.3 click MuteButton\n"));
    ASSERT_EQ(muting.status, 0) << muting.out;
    EXPECT_NE(muting.out.find("muted\tint\t1\n"), std::string::npos) << muting.out;
    // One more click in the next launch unmutes: that launch started muted.
    const Outcome next = Program(run + (dir / "mute.txt").string());
    ASSERT_EQ(next.status, 0) << next.out;
    EXPECT_NE(next.out.find("muted\tint\t0\n"), std::string::npos) << next.out;
}

TEST_F(ProgramTest, VersionAndGroupedHelpNeedNoDisplayAndTouchNoSave) {
    const Outcome version = Program("--version " + Save(), "env -u DISPLAY -u WAYLAND_DISPLAY");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "turtle-pet 0.1.0\n");
    const Outcome help = Program("--help");
    EXPECT_EQ(help.status, 0);
    const auto playing = help.out.find("\nPlaying:\n"), testing = help.out.find("\nTesting and automation:\n"),
               cloud = help.out.find("\nCloud:\n");
    ASSERT_NE(cloud, std::string::npos) << help.out;
    EXPECT_LT(playing, help.out.find("--verbose"));
    EXPECT_LT(testing, help.out.find("--headless"));
    EXPECT_GT(help.out.find("--cloud URL"), cloud);
    EXPECT_FALSE(fs::exists(dir / "save"));
}

TEST_F(ProgramTest, WithoutADisplayAWindowedRunSaysSoInOneLineAndExitsTwo) {
    const Outcome run = Program(Save() + " --seconds 1", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_EQ(run.out, "turtle-pet: no display to open the window on; run it with --headless (no window), or under xvfb-run -a\n");
    EXPECT_FALSE(fs::exists(dir / "save" / "save.db")) << "nothing ran";
    const Outcome headless = Program("--headless " + Save() + " --seconds 0.1", "env -u DISPLAY -u WAYLAND_DISPLAY");
    EXPECT_EQ(headless.status, 0) << headless.out;
}

TEST_F(ProgramTest, TheGamesDebugLinesStayOutOfTheTerminalUnlessVerboseButAlwaysReachTheLogFile) {
    const Outcome quiet = Program("--headless " + Save() + " --seconds 0.1 --seed 1 --now 2024-01-01T10:00:00");
    ASSERT_EQ(quiet.status, 0) << quiet.out;
    EXPECT_EQ(quiet.out, "");
    const Outcome verbose = Program("--headless --verbose " + Save() + " --seconds 0.1 --seed 1 --now 2024-01-01T10:00:00");
    ASSERT_EQ(verbose.status, 0) << verbose.out;
    EXPECT_NE(verbose.out.find(" debug Application.cpp:"), std::string::npos) << verbose.out;
    EXPECT_NE(verbose.out.find("Locale: "), std::string::npos) << verbose.out;
    std::ifstream log(dir / "save" / "log.txt");
    const std::string text((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(text.find(" debug "), std::string::npos) << text;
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

TEST_F(ProgramTest, ALandscapeSceneTurnsTheScreenAndHomeTurnsItUprightAgain) {
    const fs::path wide = dir / "wide.png", back = dir / "back.png";
    Outcome run = Program("--headless " + Save() + " --scene 99 --frames 3 --screenshot " + wide.string());
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(PngSize(wide), std::make_pair(1920, 1080));
    const auto input = Write("back.txt", "at 0.2 key Escape\n");
    run = Program("--headless " + Save() + " --scene 99 --seconds 0.5 --input " + input + " --screenshot " + back.string());
    ASSERT_EQ(run.status, 0) << run.out;
    // The orientation stays as forced until a scene forces it again: the home scene Escape
    // loads does, upright.
    EXPECT_EQ(PngSize(back), std::make_pair(1080, 1920));
}

TEST_F(ProgramTest, AHeadlessScreenshotIsDrawnWithoutADisplay) {
    const fs::path shot = dir / "headless.png";
    const Outcome run = Program("--headless " + Save() + " --seconds 0.5 --screenshot " + shot.string() + " --at 0.25", "DISPLAY= ");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_GT(PngDataBytes(shot), 20000u);
}

}  // namespace
