#include "ServerRelay.h"
#include "cloud/RunSeed.h"
#include "cloud/TestServer.h"
#include "online/DebugLines.h"
#include "support/FakeServer.h"
#include "support/ProgramRun.h"

#include "platform/storage/SaveStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::ParseDump;
using testsupport::ProgramRun;

// Two players on one turtle-cloud, each with a game of its own, driven through the real program
// from input files. The game's clock waits for the server's answers, so the files' times are game
// time however fast the server is.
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
        return testsupport::RunProgram(TP_TURTLE_PET, "--headless --verbose --cloud " + url + " --save-dir '" +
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
        // Ended soon after it starts: how long a held turtle lasts hangs on the player's own seed.
        return t(0) + "click OpenButton\n" + t(0.3) + "click Game3\n" + t(0.9) + "down 540 1452\n" + t(1.1) +
               "move 545 1452\n" + t(1.8) + "key Escape\n" + t(7.0) + "click RankingButton\n" + t(9.0) +
               "click CloseRankingButton\n" + t(9.5) + "click ExitButton\n";
    }
};

// The proof the run's end wrote with --record-run.
nlohmann::json ProofIn(const fs::path& file) {
    std::ifstream in(file);
    return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
}

std::uint64_t Nonce(const nlohmann::json& proof) {
    const auto& n = proof["nonce"];
    return n.is_string() ? std::stoull(n.get<std::string>()) : n.get<std::uint64_t>();
}

TEST_F(OnlineProgramTest, TwoPlayersPostTheirRunsAsProofsAndGetTheirCoinsBackOnAFreshDevice) {
    cloudtest::TurtleCloudProcess server((dir / "server.db").string());
    ASSERT_FALSE(server.Url().empty()) << "turtle-cloud did not start";
    SavedPet("ala");
    SavedPet("bob");

    const ProgramRun ala = Play("ala", server.Url(), Register(1, "Ala", "ala@example.com") + "at 5 click CloseForm\n" + Climb(5.5),
                                20, "--record-run '" + (dir / "ala-1.json").string() + "'");
    ASSERT_EQ(ala.status, 0) << ala.err;
    ASSERT_NE(ala.All().find(online::DebugLines::kServicesReady), std::string::npos) << "the services started:\n" << ala.All();
    EXPECT_EQ(ala.All().find("to click"), std::string::npos) << ala.All();
    // The coins a run takes hang on the seed, which is bound to Ala's account: the happiness is
    // what every run pays.
    EXPECT_EQ(ParseDump(ala.out).at("happy").AsFloat(), 60.0f) << "the run paid in";

    // A signed-in run is seeded for its player: the seed the server checks, from a nonce the save
    // counts on.
    const nlohmann::json alaProof = ProofIn(dir / "ala-1.json");
    ASSERT_TRUE(alaProof.is_object()) << ala.All();
    const std::string alaUid = alaProof["uid"].get<std::string>();
    EXPECT_FALSE(alaUid.empty());
    EXPECT_EQ(alaProof["nickname"], "Ala");
    EXPECT_EQ(alaProof["board"], "JumpUp");
    EXPECT_EQ(alaProof["seed"], std::to_string(cloud::RunSeed(alaUid, Nonce(alaProof))));
    EXPECT_EQ(ParseDump(ala.out).at("runNonce").text, std::to_string(Nonce(alaProof)));
    // This server replays no runs: it refuses the proof, and nothing writes Ala's score by hand.
    EXPECT_NE(ala.All().find("refused the write of runs/" + alaUid + "/"), std::string::npos) << ala.All();

    // Bob plays after Ala, then signs out and in as Ala.
    const ProgramRun bob = Play("bob", server.Url(),
                                Register(1, "Bob", "bob@example.com") + "at 5 click CloseForm\n" + Climb(5.5) +
                                    "at 17 click AccountButton\nat 17.2 click SignOutYes\n" + SignIn(17.5, "ala@example.com"),
                                22);
    ASSERT_EQ(bob.status, 0) << bob.err;
    EXPECT_EQ(bob.All().find("to click"), std::string::npos) << bob.All();
    EXPECT_EQ(bob.All().find("Ala: "), std::string::npos) << "no score enters a ranking unreplayed:\n" << bob.All();
    EXPECT_EQ(bob.All().find("Bob: "), std::string::npos) << bob.All();
    EXPECT_NE(bob.All().find("User signed in successfully: Ala (ala@example.com)"), std::string::npos) << bob.All();

    // Ala again, still signed in from her first run.
    const ProgramRun ala2 = Play("ala", server.Url(), Climb(2), 14, "--record-run '" + (dir / "ala-2.json").string() + "'");
    ASSERT_EQ(ala2.status, 0) << ala2.err;
    // The next launch's run has a nonce of its own: none is given twice.
    const nlohmann::json alaProof2 = ProofIn(dir / "ala-2.json");
    ASSERT_TRUE(alaProof2.is_object()) << ala2.All();
    EXPECT_EQ(alaProof2["uid"], alaUid);
    EXPECT_EQ(Nonce(alaProof2), Nonce(alaProof) + 1);
    EXPECT_NE(alaProof2["seed"], alaProof["seed"]);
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
// The devices reach the server through a relay, which takes it away from A between two requests.
TEST_F(OnlineProgramTest, AnOfflineDevicesUnsentRecordDoesNotRollBackTheOtherDevicesCoins) {
    const std::string db = (dir / "server.db").string();
    auto server = std::make_unique<cloudtest::TurtleCloudProcess>(db);
    ASSERT_FALSE(server->Url().empty()) << "turtle-cloud did not start";
    const std::string serverUrl = server->Url();
    const int port = server->Port();
    cloud_e2e::ServerRelay relay(port);
    const std::string url = relay.Url();
    ASSERT_FALSE(url.empty()) << "the relay did not start";
    SavedPet("a");
    SavedPet("b");
    const ProgramRun registered = Play("a", url, Register(1, "Ala", "ala@example.com"), 5);
    ASSERT_EQ(registered.status, 0) << registered.err;
    const ProgramRun signedIn = Play("b", url, SignIn(1, "ala@example.com"), 4);
    ASSERT_EQ(signedIn.status, 0) << signedIn.err;
    ASSERT_NE(signedIn.All().find("User signed in successfully: Ala"), std::string::npos) << signedIn.All();

    // A starts signed in, loads its record (the wearables are its last read), and then the server
    // goes away: its periodic record write fails and stays in its line when the game closes.
    relay.GoAwayAfter({"POST /v1/db/get ", "/inventory/wear\""});
    const ProgramRun offline = Play("a", url, "", 7);
    ASSERT_EQ(offline.status, 0) << offline.err;
    ASSERT_TRUE(relay.Gone()) << "A read its wearables:\n" << offline.All();
    ASSERT_NE(offline.All().find(online::DebugLines::kRoomsLoaded), std::string::npos) << "A loaded before the server went:\n" << offline.All();
    ASSERT_NE(ParseDump(offline.out).at("cloudOutbox").text, "") << "A's record waits in its line";

    // The server itself goes too, and comes back on its port with what it kept.
    server->Kill();
    server = std::make_unique<cloudtest::TurtleCloudProcess>(db, std::vector<std::string>{"--threads", "4", "--port", std::to_string(port)});
    ASSERT_EQ(server->Url(), serverUrl) << "turtle-cloud came back on its port";
    relay.ComeBack();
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

// The game's clock waits for a silent server, and a stop asked for meanwhile (SIGTERM) is taken
// at once, neither once the waits' budget is spent nor once libcurl gives up on the request: the
// run ends in its first frames, saving the pet, with the server's answer still owed.
TEST_F(OnlineProgramTest, AStopWhileTheClockWaitsForASilentServerEndsTheRun) {
    SavedPet("ala");
    testsupport::FakeServer silent(testsupport::FakeServer::Kind::Silent);
    const std::string url = silent.Url();
    ASSERT_FALSE(url.empty());
    const std::string save = (dir / "ala").string();
    // Spawned, not forked: the stand-in server's thread runs in this process.
    std::vector<std::string> args{TP_TURTLE_PET, "--headless", "--cloud", url, "--save-dir", save, "--seconds", "600", "--seed", "3"};
    std::vector<std::string> env{"SDL_AUDIODRIVER=dummy"};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("SDL_AUDIODRIVER=", 0) != 0) env.emplace_back(*e);
    const auto pointers = [](std::vector<std::string>& strings) {
        std::vector<char*> out;
        for (std::string& s : strings) out.push_back(s.data());
        out.push_back(nullptr);
        return out;
    };
    std::vector<char*> argv = pointers(args), envp = pointers(env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // As a service manager would deliver it, whatever the test runner left ignored.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, TP_TURTLE_PET, &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ASSERT_EQ(spawned, 0);
    const bool asked = silent.Asked(std::chrono::seconds(20));
    ::kill(pid, SIGTERM);
    const auto log = [&] {
        std::ifstream file(dir / "ala" / "log.txt");
        return std::string((std::istreambuf_iterator<char>(file)), {});
    };
    // Once the stop is taken, the server's connections go, so the request the game still owes
    // fails rather than waiting out libcurl's own timeout at the exit.
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(40);
         log().find("App: asked to stop") == std::string::npos && std::chrono::steady_clock::now() < end;)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const int hungUp = silent.HungUp();
    silent.Close();
    int status = 0;
    pid_t done = 0;
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(40);
         (done = ::waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < end;)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (done == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    ASSERT_TRUE(asked) << "the game never asked the server";
    ASSERT_EQ(done, pid) << "the run did not end";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string text = log();
    EXPECT_NE(text.find("App: asked to stop, saving"), std::string::npos) << text;
    EXPECT_EQ(text.find("kept the game's clock waiting"), std::string::npos) << "the stop waited for the budget:\n" << text;
    EXPECT_EQ(hungUp, 0) << "the stop waited for libcurl to give up on the request:\n" << text;
    // Held from the frame after the ask: a run that did not wait would be thousands of frames on.
    const auto drawn = text.find("Frames drawn: 0 of ");
    ASSERT_NE(drawn, std::string::npos) << text;
    EXPECT_LE(std::stoi(text.substr(drawn + 19)), 3) << text;
}

}  // namespace
