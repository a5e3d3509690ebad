// The save under the faults players meet, on the real program: a disk that fills up for a few
// seconds, a folder the game may read but not write, and a second copy of the game on one save.
#include "platform/storage/SaveStore.h"
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <sys/mount.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using testsupport::Float;
using testsupport::Int;
using Dump = std::map<std::string, testsupport::SavedValue>;

// Opens the shop's fruit and buys the first one every half second from 1 s to `until`.
std::string BuyApples(double until) {
    // The first press on the apple shows what it is; each one after buys.
    std::string input = "at 0.3 click OpenButton\nat 0.6 click ShopButton\nat 0.9 click Category0\nat 0.95 click fruit0\n";
    for (double t = 1.0; t <= until + 1e-9; t += 0.5) input += "at " + std::to_string(t) + " click fruit0\n";
    return input;
}

// Writes a file until the disk takes no more.
void FillDisk(const fs::path& disk) {
    const int fd = ::open((disk / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::vector<char> block(4096, 'x');
    while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
    }
    if (fd >= 0) ::close(fd);
}

// A small disk of its own, which the test can fill and empty while the game runs.
struct SmallDisk {
    fs::path at;
    std::string problem;
    explicit SmallDisk(const fs::path& where) : at(where) {
        fs::create_directories(at);
        if (::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=4m") != 0) problem = std::strerror(errno);
    }
    ~SmallDisk() {
        if (problem.empty()) ::umount2(at.c_str(), MNT_DETACH);
    }
    void Fill() const { FillDisk(at); }
    void Empty() const { fs::remove(at / "filler"); }
};

struct SaveFaultProgramTest : ::testing::Test {
    fs::path dir = testsupport::TestScratchDir("tp-savefault");
    SaveFaultProgramTest() {
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "input.txt") << BuyApples(6.5);
    }
    ~SaveFaultProgramTest() override { fs::remove_all(dir); }

    // A pet some way into the game, saved a moment before the run starts.
    static void Preset(const fs::path& save) {
        auto store = engine::SaveStore::Open(save / "save.db");
        for (const char* need : {"hunger", "health", "happy", "energy"}) store->SetFloat(need, 60);
        store->SetFloat("money", 98844);
        store->SetFloat("experience", 20);
        store->SetInt("lvl", 6);
        store->SetInt("firstRun", 1);
        store->SetString("sysString", "-8584975036854775808");  // 2024-01-01T10:00:00
    }
    // `prefix` goes before the program (a user to run it as); the run's own --dump-save shows
    // the game as it stood in memory at the end.
    testsupport::ProgramRun Play(const fs::path& save, double seconds, const std::string& options = "",
                                 const std::string& prefix = "") const {
        return testsupport::RunProgram(TP_HOME_PROGRAM,
                                       "--headless --save-dir " + save.string() + " --input " + (dir / "input.txt").string() +
                                           " --seconds " + std::to_string(seconds) +
                                           " --seed 5 --now 2024-01-01T10:00:00 --dump-save " + options,
                                       "SDL_AUDIODRIVER=dummy " + prefix);
    }
    // What the file holds, as the next launch finds it.
    static Dump OnFile(const fs::path& save) {
        const auto r = testsupport::RunProgram(TP_HOME_PROGRAM, "--save-dir " + save.string() + " --dump-save");
        EXPECT_EQ(r.status, 0) << r.All();
        return testsupport::ParseDump(r.out);
    }
    static std::size_t Count(const std::string& text, const std::string& part) {
        std::size_t n = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
};

// The disk fills a second and a half into the game and has room again two seconds later: purchases
// refused meanwhile are not made, and every one made, before or after, is in the file.
TEST_F(SaveFaultProgramTest, ADiskFullForAFewSecondsLosesNothingTheGameKept) {
    SmallDisk disk(dir / "disk");
    if (!disk.problem.empty()) GTEST_SKIP() << "cannot mount a tmpfs here (" << disk.problem << "); it needs root";
    const fs::path save = disk.at / "save";
    Preset(save);
    std::thread faults([&disk] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        disk.Fill();
        std::this_thread::sleep_for(std::chrono::milliseconds(2000));
        disk.Empty();
    });
    const auto run = Play(save, 6.2, "--realtime");
    faults.join();
    ASSERT_EQ(run.status, 0) << run.All();
    EXPECT_EQ(Count(run.err, "saved as soon as the file takes writes again"), 1u) << "the disk was full, once:\n" << run.err;
    EXPECT_NE(run.err.find("takes writes again"), std::string::npos) << run.err;
    const Dump played = testsupport::ParseDump(run.out);
    ASSERT_GT(std::stoi(played.at("fruit0").text), 0) << "apples were bought:\n" << run.out;
    EXPECT_EQ(OnFile(save), played) << "what the game held at the end is what the next launch finds";
}

// A save the game can read but not write: the stored pet plays on in memory, the player is told
// once, and the file keeps the stored pet rather than a fresh one.
struct ReadOnlySaveCase {
    const char* name;
    // Makes the fault; returns the prefix to run the program with, or a reason to skip.
    std::function<std::string(const fs::path& where, std::string& skip)> make;
};

void PrintTo(const ReadOnlySaveCase& c, std::ostream* os) { *os << c.name; }

struct ReadOnlySaveTest : SaveFaultProgramTest, ::testing::WithParamInterface<ReadOnlySaveCase> {};

TEST_P(ReadOnlySaveTest, ShowsTheStoredPetAndNeverOverwritesIt) {
    std::unique_ptr<SmallDisk> disk;
    fs::path save = dir / "save";
    if (std::string(GetParam().name) == "FullDiskAtStart") {
        disk = std::make_unique<SmallDisk>(dir / "disk");
        if (!disk->problem.empty()) GTEST_SKIP() << "cannot mount a tmpfs here (" << disk->problem << "); it needs root";
        save = disk->at / "save";
    }
    Preset(save);
    // A player who played before: the cloud copy beside the save is there too.
    ASSERT_EQ(testsupport::RunProgram(TP_HOME_PROGRAM, "--headless --frames 1 --now 2024-01-01T10:00:00 --save-dir " + save.string()).status, 0);
    const Dump before = OnFile(save);
    std::string skip;
    const std::string prefix = GetParam().make(disk ? disk->at : save, skip);
    if (!skip.empty()) GTEST_SKIP() << skip;
    const auto run = Play(save, 2.3, "", prefix);
    ASSERT_EQ(run.status, 0) << run.All();
    EXPECT_EQ(Count(run.err, "Cannot write the save file " + (save / "save.db").string()), 1u) << run.err;
    const Dump played = testsupport::ParseDump(run.out);
    EXPECT_EQ(played.at("lvl"), Int(6)) << run.out;
    EXPECT_EQ(played.at("money"), Float("98832")) << "the stored coins less three apples:\n" << run.out;
    EXPECT_EQ(played.at("fruit0"), Int(3)) << run.out;
    if (disk) disk->Empty();
    fs::permissions(save, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    EXPECT_EQ(OnFile(save), before) << "the save is as it was";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ReadOnlySaveTest,
    ::testing::Values(
        // Root writes anywhere, so the game runs as another user, who may read the folder only.
        ReadOnlySaveCase{"FolderOfAnotherUser",
                         [](const fs::path& save, std::string&) -> std::string {
                             if (::geteuid() != 0) {
                                 fs::permissions(save, fs::perms::owner_read | fs::perms::owner_exec);
                                 return "";
                             }
                             // It may still read anything, so a checkout under a private folder
                             // runs too; what it may not do is write.
                             return "setpriv --reuid=65534 --regid=65534 --clear-groups "
                                    "--inh-caps=+dac_read_search --ambient-caps=+dac_read_search";
                         }},
        ReadOnlySaveCase{"FullDiskAtStart",
                         [](const fs::path& disk, std::string&) -> std::string {
                             FillDisk(disk);
                             return "";
                         }}),
    [](const auto& p) { return std::string(p.param.name); });

// A second copy on the same save stops at once, in one line, and the first one's purchases are
// all kept.
TEST_F(SaveFaultProgramTest, ASecondCopyOnOneSaveExitsWithTwoAndTheFirstKeepsEveryPurchase) {
    const fs::path save = dir / "save";
    Preset(save);
    fs::remove(save / "log.txt");
    testsupport::ProgramRun first;
    std::thread running([&] { first = Play(save, 5.8, "--realtime"); });
    // The first copy logs its start once it holds the folder.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto started = [&save] {
        std::ifstream log(save / "log.txt");
        const std::string text((std::istreambuf_iterator<char>(log)), {});
        return text.find(", save in ") != std::string::npos && text.find("Settings: ") != std::string::npos;
    };
    while (!started() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto second = Play(save, 3);
    running.join();
    EXPECT_EQ(second.status, 2) << second.All();
    EXPECT_EQ(second.All(), "turtle-pet: another copy of the game is running on the save in " + save.string() +
                                "; close it first\n");
    ASSERT_EQ(first.status, 0) << first.All();
    const Dump played = testsupport::ParseDump(first.out);
    EXPECT_EQ(played.at("fruit0"), Int(10)) << first.out;
    EXPECT_EQ(OnFile(save), played);
}

}  // namespace
