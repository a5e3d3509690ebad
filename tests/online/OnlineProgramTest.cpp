#include "cloud/TestServer.h"
#include "online/DebugLines.h"
#include "support/ProgramRun.h"

#include "platform/storage/SaveStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testsupport::ParseDump;
using testsupport::ProgramRun;

// Two players on one turtle-cloud, each with a game of its own, driven through the real program
// from input files at the wall clock's pace (the server's answers take real time).
struct OnlineProgramTest : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("online-e2e-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A saved pet in the games room, rested enough to play.
    void SavedPet(const std::string& player) {
        fs::create_directories(dir / player);
        auto store = engine::SaveStore::Open(dir / player / "save.db");
        store->SetFloat("money", 100.0f);
        store->SetFloat("happy", 50.0f);
        store->SetFloat("energy", 80.0f);
        store->SetFloat("hunger", 80.0f);
        store->SetFloat("health", 80.0f);
        store->SetInt("lvl", 1);
        store->SetInt("RoomID", 3);
    }
    ProgramRun Play(const std::string& player, const std::string& url, const std::string& input, double seconds,
                    const std::string& extra = "") {
        const fs::path file = dir / (player + "-input.txt");
        std::ofstream(file) << input;
        return testsupport::RunProgram(TP_TURTLE_PET, "--headless --verbose --realtime --cloud " + url + " --save-dir '" +
                                                          (dir / player).string() + "' --seed 3 --input '" + file.string() +
                                                          "' --seconds " + std::to_string(seconds) + " --dump-save " + extra,
                                       "SDL_AUDIODRIVER=dummy");
    }
    static std::string Register(double at, const std::string& nickname, const std::string& email) {
        auto t = [&](double dt) { return "at " + std::to_string(at + dt) + " "; };
        return t(0) + "click AccountButton\n" + t(0.2) + "click ToRegister\n" + t(0.4) + "click UsernameRegister\n" +
               t(0.5) + "type " + nickname + "\n" + t(0.6) + "key Tab\n" + t(0.7) + "type " + email + "\n" + t(0.8) +
               "key Tab\n" + t(0.9) + "type turtle-pass\n" + t(1.0) + "key Tab\n" + t(1.1) + "type turtle-pass\n" +
               t(1.2) + "key Return\n";
    }
    static std::string SignIn(double at, const std::string& email) {
        auto t = [&](double dt) { return "at " + std::to_string(at + dt) + " "; };
        return t(0) + "click AccountButton\n" + t(0.2) + "click EmailLogin\n" + t(0.3) + "type " + email + "\n" + t(0.4) +
               "key Tab\n" + t(0.5) + "type turtle-pass\n" + t(0.6) + "key Return\n";
    }
    // From the games room: the climber, a run held on the ledge, the back key ends it, the
    // rankings, and Exit home.
    static std::string Climb(double at) {
        auto t = [&](double dt) { return "at " + std::to_string(at + dt) + " "; };
        return t(0) + "click OpenButton\n" + t(0.3) + "click Game3\n" + t(0.9) + "down 540 1452\n" + t(1.1) +
               "move 545 1452\n" + t(6.5) + "key Escape\n" + t(7.0) + "click RankingButton\n" + t(9.0) +
               "click CloseRankingButton\n" + t(9.5) + "click ExitButton\n";
    }
};

TEST_F(OnlineProgramTest, TwoPlayersRankTogetherAndGetTheirCoinsBackOnAFreshDevice) {
    cloudtest::TurtleCloudProcess server((dir / "server.db").string());
    ASSERT_FALSE(server.Url().empty()) << "turtle-cloud did not start";
    SavedPet("ala");
    SavedPet("bob");

    const ProgramRun ala = Play("ala", server.Url(), Register(1, "Ala", "ala@example.com") + "at 5 click CloseForm\n" + Climb(5.5),
                                20);
    ASSERT_EQ(ala.status, 0) << ala.err;
    ASSERT_NE(ala.All().find(online::DebugLines::kServicesReady), std::string::npos) << "the services started:\n" << ala.All();
    EXPECT_EQ(ala.All().find("to click"), std::string::npos) << ala.All();
    const float alaMoney = ParseDump(ala.out).at("money").AsFloat();
    EXPECT_GT(alaMoney, 100.0f) << "the run paid in";

    // Bob plays after Ala, sees both on the board, then signs out and in as Ala.
    const ProgramRun bob = Play("bob", server.Url(),
                                Register(1, "Bob", "bob@example.com") + "at 5 click CloseForm\n" + Climb(5.5) +
                                    "at 17 click AccountButton\nat 17.2 click SignOutYes\n" + SignIn(17.5, "ala@example.com"),
                                22);
    ASSERT_EQ(bob.status, 0) << bob.err;
    EXPECT_EQ(bob.All().find("to click"), std::string::npos) << bob.All();
    EXPECT_NE(bob.All().find("Ala: "), std::string::npos) << "Bob's rankings list Ala:\n" << bob.All();
    EXPECT_NE(bob.All().find("Bob: "), std::string::npos) << bob.All();
    EXPECT_NE(bob.All().find("User signed in successfully: Ala (ala@example.com)"), std::string::npos) << bob.All();

    // Ala again, still signed in from her first run: her rankings list Bob.
    const ProgramRun ala2 = Play("ala", server.Url(), Climb(2), 14);
    ASSERT_EQ(ala2.status, 0) << ala2.err;
    EXPECT_NE(ala2.All().find("Bob: "), std::string::npos) << "Ala's rankings list Bob:\n" << ala2.All();
    const float alaMoney2 = ParseDump(ala2.out).at("money").AsFloat();

    // Ala's folder is wiped: a fresh game, signed in, gets her coins back from the cloud.
    fs::remove_all(dir / "ala");
    SavedPet("ala");
    const ProgramRun fresh = Play("ala", server.Url(), SignIn(1, "ala@example.com"), 6);
    ASSERT_EQ(fresh.status, 0) << fresh.err;
    EXPECT_EQ(ParseDump(fresh.out).at("money").AsFloat(), alaMoney2) << fresh.All();
}

// The player's two devices. A goes offline with its record unsent; B, online, watches a coin ad
// (100 -> 350). When A comes back its old record must not roll the balance back, on either device.
TEST_F(OnlineProgramTest, AnOfflineDevicesUnsentRecordDoesNotRollBackTheOtherDevicesCoins) {
    const std::string db = (dir / "server.db").string();
    auto server = std::make_unique<cloudtest::TurtleCloudProcess>(db);
    ASSERT_FALSE(server->Url().empty()) << "turtle-cloud did not start";
    const std::string url = server->Url();
    const int port = server->Port();
    SavedPet("a");
    SavedPet("b");
    const ProgramRun registered = Play("a", url, Register(1, "Ala", "ala@example.com"), 5);
    ASSERT_EQ(registered.status, 0) << registered.err;
    const ProgramRun signedIn = Play("b", url, SignIn(1, "ala@example.com"), 4);
    ASSERT_EQ(signedIn.status, 0) << signedIn.err;
    ASSERT_NE(signedIn.All().find("User signed in successfully: Ala"), std::string::npos) << signedIn.All();

    // A starts signed in, loads its record, and then the server goes away: its periodic record
    // write fails and stays in its line when the game closes.
    ProgramRun offline;
    std::thread a([&] { offline = Play("a", url, "", 7); });
    const auto loaded = [&] {
        std::ifstream log(dir / "a" / "log.txt");
        std::stringstream text;
        text << log.rdbuf();
        return text.str().find(online::DebugLines::kRoomsLoaded) != std::string::npos;
    };
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!loaded() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    server->Kill();
    a.join();
    ASSERT_EQ(offline.status, 0) << offline.err;
    ASSERT_NE(offline.All().find(online::DebugLines::kRoomsLoaded), std::string::npos) << "A loaded before the server went:\n"
                                                                                       << offline.All();
    ASSERT_NE(ParseDump(offline.out).at("cloudOutbox").text, "") << "A's record waits in its line";

    server = std::make_unique<cloudtest::TurtleCloudProcess>(db, std::vector<std::string>{"--threads", "4", "--port", std::to_string(port)});
    ASSERT_EQ(server->Url(), url) << "turtle-cloud came back on its port";
    // B watches the coin ad (lvl 1: 250 coins); its periodic write sends the balance.
    const ProgramRun earned = Play("b", url, "at 1 click AdReward\nat 7 click AdClose\n", 12);
    ASSERT_EQ(earned.status, 0) << earned.err;
    ASSERT_EQ(ParseDump(earned.out).at("money").AsFloat(), 350.0f) << earned.All();

    const ProgramRun back = Play("a", url, "", 5);
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(ParseDump(back.out).at("money").AsFloat(), 350.0f) << back.All();
    EXPECT_EQ(ParseDump(back.out).at("cloudOutbox").text, "");
    const ProgramRun again = Play("b", url, "", 4);
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(ParseDump(again.out).at("money").AsFloat(), 350.0f) << again.All();
}

TEST_F(OnlineProgramTest, AServerThatIsNotThereAtStartLeavesThePlayerSignedOut) {
    SavedPet("ala");
    // A port nothing listens on: the start-up check fails and the forms cannot sign anyone in.
    const ProgramRun run = Play("ala", "http://127.0.0.1:9", SignIn(1, "ala@example.com") + "at 2.5 click CloseForm\n", 3);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.All().find("Could not resolve all dependencies"), std::string::npos) << run.All();
    EXPECT_EQ(run.All().find(online::DebugLines::kServicesReady), std::string::npos) << run.All();
    EXPECT_EQ(run.All().find("to click"), std::string::npos) << "the home scene plays on:\n" << run.All();
    EXPECT_EQ(ParseDump(run.out).at("money").AsFloat(), 100.0f);
}

}  // namespace
