// The verifier against the real game: runs recorded by turtle-pet, posted to a real turtle-cloud
// that replays them with turtle-pet --verify-run. Every forgery we know is tried; none ranks.
#include "RawConnection.h"
#include "TestServer.h"
#include "TestStores.h"

#include "cloud/RunSeed.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <map>
#include <thread>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using SteadyClock = std::chrono::steady_clock;

// The uid is bound into the run seed, the nickname is the key of the board entry, and the token
// authorizes requests.
struct Player {
    std::string uid;
    std::string nickname;
    std::string token;
};

// Gives the test its own server and database in a fresh folder. Record plays a run with the real
// game, Post sends the proof, Settled waits for the verdict and Board reads what ranked.
class VerifierGameTest : public testing::Test {
protected:
    void SetUp() override {
        // A sanitized build reserves far more address space than it uses, so it gets 0 where the
        // plain build gets 2048; a memory limit of that size could end an honest replay. The
        // verify time is what the endless run in the test has to hit.
        server_ = std::make_unique<cloudtest::TurtleCloudProcess>(
            (dir_ / "server.db").string(),
            std::vector<std::string>{"--threads", "4", "--game", TP_TURTLE_PET, "--verifiers", "2", "--verify-time", "3",
#ifdef TP_SANITIZED
                                     "--verify-memory", "0"
#else
                                     "--verify-memory", "2048"
#endif
            });
        ASSERT_FALSE(server_->Url().empty()) << "turtle-cloud did not start";
        http_ = std::make_unique<httplib::Client>("127.0.0.1", server_->Port());
        http_->set_read_timeout(10, 0);
    }
    void TearDown() override {
        // The server works on the database in dir_, so it is stopped before the folder goes. The
        // error_code overload keeps a failed removal from throwing out of TearDown.
        http_.reset();
        server_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    Player SignUp(const std::string& email, const std::string& nickname) {
        auto up = http_->Post("/v1/auth/signup", json{{"email", email}, {"password", "turtle-pass"}}.dump(), "application/json");
        EXPECT_TRUE(up && up->status == 200);
        if (!up || up->status != 200) return {};
        const json session = json::parse(up->body);
        Player p{session["user"]["uid"], nickname, session["token"]};
        EXPECT_EQ(Post(p, "/v1/auth/profile", {{"displayName", nickname}}).first, 200);
        return p;
    }

    std::pair<int, json> Post(const Player& p, const std::string& route, const json& body) {
        auto res = http_->Post(route, httplib::Headers{{"Authorization", "Bearer " + p.token}}, body.dump(), "application/json");
        // Status 0 stands for no answer at all. Parsing with exceptions off turns a body that is
        // not JSON into a discarded value, so a caller can still compare the status.
        if (!res) return {0, json()};
        return {res->status, json::parse(res->body, nullptr, false)};
    }

    // A climb played by the real game, headless, with the seed the server binds to the player
    // and this nonce: the proof the game wrote at the run's end, made out to the player.
    json Record(const Player& p, std::uint64_t nonce, const std::string& input) {
        // Names the files of one run, Alice1.txt and Alice1.json for Alice's nonce 1. Another
        // nonce gets another save folder too, so it does not start from the earlier run's
        // progress.
        const std::string tag = p.nickname + std::to_string(nonce);
        const fs::path inputFile = dir_ / (tag + ".txt");
        const fs::path proofFile = dir_ / (tag + ".json");
        // The temporary stream is closed at the end of this statement, so the input is written out
        // before the game starts.
        std::ofstream(inputFile) << input;
        const std::string command = "SDL_AUDIODRIVER=dummy '" + std::string(TP_TURTLE_PET) + "' --headless --save-dir '" +
                                    (dir_ / ("save-" + tag)).string() + "' --scene 3 --seed " +
                                    std::to_string(cloud::RunSeed(p.uid, nonce)) + " --input '" + inputFile.string() +
                                    "' --seconds 20 --record-run '" + proofFile.string() + "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::ifstream in(proofFile);
        json proof = json::parse(in, nullptr, false);
        EXPECT_TRUE(proof.is_object()) << "the game wrote the run's proof";
        if (!proof.is_object()) return json::object();
        // The game was told a seed but no uid or nonce, so they are added here. They must be the
        // pair the seed was made from, or the server refuses the proof.
        proof["uid"] = p.uid;
        proof["nickname"] = p.nickname;
        proof["nonce"] = nonce;
        return proof;
    }

    json Settled(const Player& p, std::int64_t id) {
        // On timeout the last answer is returned, so the caller's check of the state fails and
        // prints it instead of the test hanging.
        const auto end = SteadyClock::now() + std::chrono::seconds(60);
        json last;
        while (SteadyClock::now() < end) {
            last = Post(p, "/v1/runs/status", {{"id", id}}).second;
            if (last.contains("state") && last["state"] != "pending" && last["state"] != "verifying") return last;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return last;
    }

    std::map<std::string, double> Board(const std::string& board) {
        auto res = http_->Post("/v1/db/children", json{{"path", "scoreboards/" + board}, {"limitToLast", 100}}.dump(), "application/json");
        std::map<std::string, double> entries;
        EXPECT_TRUE(res && res->status == 200);
        if (!res || res->status != 200) return entries;
        const json answer = json::parse(res->body);
        for (const auto& c : answer["children"]) entries[c["key"]] = c["value"];
        return entries;
    }

    fs::path dir_ = cloudtest::MakeTempFolder("verifier-game");
    std::unique_ptr<cloudtest::TurtleCloudProcess> server_;
    std::unique_ptr<httplib::Client> http_;
};

// Each ends with the back key: how long a released turtle lasts hangs on the player's seed.
constexpr const char* kAliceClimb =
    "at 0.5 down 540 1500\nat 0.7 move 700 1500\nat 1.5 move 300 1500\nat 2.5 move 500 1500\nat 3 up 500 1500\nat 8 key Escape\n";
constexpr const char* kBobClimb =
    "at 0.5 down 540 1500\nat 0.8 move 400 1500\nat 1.6 move 650 1500\nat 2.2 move 450 1500\nat 3.5 up 450 1500\nat 8 key Escape\n";

TEST_F(VerifierGameTest, ForgedScoresNeverRankTwoPlayersVerifiedScoresDo) {
    const Player alice = SignUp("alice@example.com", "Alice");
    const Player bob = SignUp("bob@example.com", "Bob");
    const json aliceRun = Record(alice, 1, kAliceClimb);
    const json bobRun = Record(bob, 1, kBobClimb);
    ASSERT_TRUE(aliceRun.contains("score") && bobRun.contains("score"));
    const std::string board = aliceRun["board"];

    // Refused as they arrive.
    json changedSeed = Record(alice, 2, kAliceClimb);
    // The rest of the proof stays as Record made it, so the refusal can be laid to the seed alone.
    changedSeed["seed"] = std::to_string(cloud::RunSeed(alice.uid, 2) + 1);
    json otherVersion = Record(alice, 3, kAliceClimb);
    otherVersion["version"] = "0.0.0-other";
    struct Refused {
        const char* what;
        Player poster;
        json proof;
        int status;
    };
    const std::vector<Refused> refused{
        {"a changed seed", alice, changedSeed, 400},
        {"an unknown version", alice, otherVersion, 400},
        {"alice's proof posted by bob", bob, Record(alice, 4, kAliceClimb), 403},
    };
    for (const Refused& r : refused) EXPECT_EQ(Post(r.poster, "/v1/runs", r.proof).first, r.status) << r.what;
    EXPECT_EQ(Post(alice, "/v1/db/set", {{"path", "scoreboards/" + board + "/Alice"}, {"value", 1e300}}).first, 403)
        << "a direct write";
    {
        cloudtest::RawConnection raw(server_->Port());
        // The head announces 10485760 bytes but little more than 64 KB follows, so the 413 has to
        // come without waiting for the whole body.
        raw.Send("POST /v1/runs HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + alice.token +
                 "\r\nContent-Type: application/json\r\nContent-Length: 10485760\r\n\r\n{");
        raw.Send(std::string(64 * 1024, ' '));
        EXPECT_EQ(cloudtest::StatusOf(raw.ReadAnswer(std::chrono::seconds(5))), 413) << "a proof of 10 MB";
    }

    // Taken, replayed by the game, rejected.
    json changedScore = Record(alice, 5, kAliceClimb);
    // The input is untouched, so the replay reaches the original score, 100 below the claim.
    changedScore["score"] = changedScore["score"].get<double>() + 100;
    json editedInput = Record(alice, 6, kAliceClimb);
    // The climb's figures with an input that gives up at once.
    ASSERT_GT(editedInput["score"].get<double>(), 0.0);
    // Hence the check that the climb scored above 0: an input that gives up at once could
    // otherwise match a claimed 0.
    editedInput["input"] = "at 0.5 key Escape\n";
    // Alice's run made out to Bob: his seed replays another climb than the one that scored.
    json rebound = Record(alice, 7, kAliceClimb);
    // Uid, nickname and seed are changed together so that the proof agrees with itself and is
    // taken with 200; it is left to the replay to show that the score does not belong to this
    // seed.
    rebound["uid"] = bob.uid;
    rebound["nickname"] = "Bob";
    rebound["seed"] = std::to_string(cloud::RunSeed(bob.uid, 7));
    // A run that never ends: the skate scene waits for its start button for as many frames as claimed.
    json forever = Record(alice, 8, kAliceClimb);
    forever["scene"] = 4;
    forever["board"] = "Skate";
    forever["input"] = "at 0.5 move 1 1\n";
    forever["frames"] = 1'000'000'000;
    struct Replayed {
        const char* what;
        Player poster;
        json proof;
        const char* reason;  // "" for accepted
    };
    const std::vector<Replayed> replayed{
        {"a changed score", alice, changedScore, "mismatch"},
        {"edited input", alice, editedInput, "mismatch"},
        {"another player's run made out to bob", bob, rebound, "mismatch"},
        {"a replay that runs for ever", alice, forever, "time limit"},
        {"alice's honest climb", alice, aliceRun, ""},
        {"bob's honest climb", bob, bobRun, ""},
    };
    std::vector<std::int64_t> ids;
    // All are posted before the first is waited for, so six runs share two verifiers, and ids[i]
    // belongs to replayed[i].
    for (const Replayed& r : replayed) {
        const auto [status, body] = Post(r.poster, "/v1/runs", r.proof);
        ASSERT_EQ(status, 200) << r.what << ": " << body.dump();
        ids.push_back(body["id"]);
    }
    for (std::size_t i = 0; i < replayed.size(); ++i) {
        const json settled = Settled(replayed[i].poster, ids[i]);
        const std::string reason = replayed[i].reason;
        EXPECT_EQ(settled["state"], reason.empty() ? "accepted" : "rejected") << replayed[i].what << ": " << settled.dump();
        if (!reason.empty()) {
            // rfind from position 0 is a prefix test: the reason may go on after the word
            // mismatch.
            EXPECT_EQ(settled.value("reason", "").rfind(reason, 0), 0u) << replayed[i].what << ": " << settled.dump();
        }
    }
    // The whole map is compared, so a forged entry under another name fails as well as a raised
    // score. The runs posted above have settled by now, so none of them can still rank later.
    EXPECT_EQ(Board(board), (std::map<std::string, double>{{"Alice", aliceRun["score"]}, {"Bob", bobRun["score"]}}));
    EXPECT_TRUE(Board("Skate").empty());
}

}  // namespace
