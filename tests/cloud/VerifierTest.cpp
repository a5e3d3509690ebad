/*
 * Starts turtle-cloud as a separate process with a small replay program in place of the real game,
 * and follows run proofs from the post to the board. Client signs players up and speaks the HTTP
 * routes, Proof builds proofs by hand, and the proof's input text decides how the replay behaves,
 * so that failures can be had at will. TP_STANDIN_LOG and TP_STANDIN_DELAY_MS reach that program
 * through the server's environment, so a test sets them before it starts a server. The log is how
 * the later tests count replays when a server dies or two share one database.
 */
#include "RawConnection.h"
#include "TestServer.h"
#include "TestStores.h"

#include "cloud/CloudService.h"
#include "cloud/RunSeed.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <set>
#include <thread>

namespace {

using nlohmann::json;
using SteadyClock = std::chrono::steady_clock;
using Server = cloudtest::TurtleCloudProcess;

constexpr const char* kStandInVersion = "stand-in-1";

// Holds plain copies with no tie to a server, so a player signed up on one server can be used with
// another one on the same database.
struct Player {
    std::string uid;
    std::string nickname;
    std::string token;
};

// A player's HTTP client of one server, speaking the routes as the game does.
class Client {
public:
    explicit Client(const Server& server) : http_("127.0.0.1", server.Port()) { http_.set_read_timeout(10, 0); }

    Player SignUp(const std::string& email, const std::string& nickname) {
        auto up = http_.Post("/v1/auth/signup", json{{"email", email}, {"password", "turtle-pass"}}.dump(), "application/json");
        EXPECT_TRUE(up && up->status == 200);
        if (!up || up->status != 200) return {};
        const json session = json::parse(up->body);
        Player p{session["user"]["uid"], nickname, session["token"]};
        auto named = Post(p, "/v1/auth/profile", {{"displayName", nickname}});
        EXPECT_EQ(named.first, 200);
        return p;
    }

    // The status and the body.
    std::pair<int, json> Post(const Player& p, const std::string& route, const json& body) { return PostText(p, route, body.dump()); }
    std::pair<int, json> PostText(const Player& p, const std::string& route, const std::string& body) {
        httplib::Headers auth{{"Authorization", "Bearer " + p.token}};
        auto res = http_.Post(route, auth, body, "application/json");
        // Status 0 stands for no answer at all; a body that is not JSON becomes a discarded value
        // instead of throwing.
        if (!res) return {0, json()};
        return {res->status, json::parse(res->body, nullptr, false)};
    }

    // The run's state once it is no longer waiting or being replayed.
    json Settled(const Player& p, std::int64_t id, std::chrono::seconds within = std::chrono::seconds(30)) {
        // On timeout the last answer is returned, so the caller's check of the state fails and
        // prints it instead of the test hanging.
        const auto end = SteadyClock::now() + within;
        json last;
        while (SteadyClock::now() < end) {
            last = Post(p, "/v1/runs/status", {{"id", id}}).second;
            if (last.contains("state") && last["state"] != "pending" && last["state"] != "verifying") return last;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return last;
    }

    std::map<std::string, double> Board(const std::string& board) {
        auto res = http_.Post("/v1/db/children", json{{"path", "scoreboards/" + board}, {"limitToLast", 100}}.dump(), "application/json");
        std::map<std::string, double> entries;
        if (!res || res->status != 200) {
            // Recorded as a failure because the empty map returned next would look like an empty
            // board, which one test expects.
            ADD_FAILURE() << "the board could not be read: " << (res ? res->body : std::string("no answer"));
            return entries;
        }
        const json answer = json::parse(res->body);
        for (const auto& c : answer["children"]) entries[c["key"]] = c["value"];
        return entries;
    }

private:
    httplib::Client http_;
};

// With its default input this is a proof the replay confirms: the seed is made from the same uid
// and nonce that it carries, and the score is whatever the caller claims. A player needs a new
// nonce for another run, since posting a used one again gives 409.
json Proof(const Player& p, std::uint64_t nonce, double score, const std::string& input = "at 0 down 10 10\n") {
    return json{{"format", 1}, {"game", "turtle-pet"}, {"version", kStandInVersion}, {"kind", "desktop"}, {"uid", p.uid},
                {"nickname", p.nickname}, {"board", "Climber"}, {"scene", 3}, {"nonce", nonce},
                {"seed", std::to_string(cloud::RunSeed(p.uid, nonce))}, {"outfit", json::object()}, {"input", input},
                {"frames", 10800}, {"score", score}, {"coins", 3}};
}

std::vector<std::string> ServeWithStandIn(std::vector<std::string> more = {}) {
    std::vector<std::string> args{"--threads", "4", "--game", TP_STANDIN_GAME, "--verifiers", "2", "--verify-time", "1",
                                  "--verify-memory", "256"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// A file that does not exist yet gives no lines, so a test can poll the log before the first
// replay has written to it.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class VerifierTest : public testing::Test {
protected:
    // The servers are locals of the test bodies, so they have stopped before the folder goes. The
    // variables belong to the whole test process and would otherwise reach the servers of later
    // tests.
    void TearDown() override {
        unsetenv("TP_STANDIN_LOG");
        unsetenv("TP_STANDIN_DELAY_MS");
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::filesystem::path dir_ = cloudtest::MakeTempFolder("verifier");
};

// Every way we know to put a score on a board without playing it, against a real server: none
// ranks, each says why; the two honest runs do rank.
TEST_F(VerifierTest, ForgedRunsNeverRankHonestOnesDo) {
    Server server((dir_ / "server.db").string(), ServeWithStandIn());
    ASSERT_FALSE(server.Url().empty()) << "turtle-cloud did not start";
    Client client(server);
    const Player alice = client.SignUp("alice@example.com", "Alice");
    const Player bob = client.SignUp("bob@example.com", "Bob");

    // Refused when posted.
    struct Refused {
        const char* what;
        Player poster;
        json proof;
        int status;
        int code;
    };
    json changedSeed = Proof(alice, 2, 900);
    changedSeed["seed"] = std::to_string(cloud::RunSeed(alice.uid, 3));
    json otherVersion = Proof(alice, 4, 900);
    otherVersion["version"] = "0.0.1";
    // The last proof lacks fields such as uid and seed and gets code 2, apart from the 7 of a
    // complete proof whose seed or version is wrong.
    const std::vector<Refused> refused{
        {"a changed seed", alice, changedSeed, 400, 7},
        {"another player's proof posted as one's own", bob, Proof(alice, 5, 900), 403, 4},
        {"an unknown version", alice, otherVersion, 400, 7},
        {"a proof that is not one", alice, json{{"format", 1}, {"score", 900}}, 400, 2},
    };
    for (const Refused& r : refused) {
        const auto [status, body] = client.Post(r.poster, "/v1/runs", r.proof);
        EXPECT_EQ(status, r.status) << r.what;
        EXPECT_EQ(body["error"]["code"], r.code) << r.what << ": " << body.dump();
    }
    // A direct write, the way any score could be put there before.
    const auto direct = client.Post(alice, "/v1/db/set", {{"path", "scoreboards/Climber/Alice"}, {"value", 1e300}});
    EXPECT_EQ(direct.first, 403);
    EXPECT_NE(direct.second["error"]["message"].get<std::string>().find("/v1/runs"), std::string::npos) << direct.second.dump();
    // A proof of 10 MB is turned away from its head.
    {
        cloudtest::RawConnection raw(server.Port());
        ASSERT_TRUE(raw.Connected());
        raw.Send("POST /v1/runs HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + alice.token +
                 "\r\nContent-Type: application/json\r\nContent-Length: 10485760\r\n\r\n{\"format\":1,\"input\":\"");
        raw.Send(std::string(64 * 1024, 'a'));
        EXPECT_EQ(cloudtest::StatusOf(raw.ReadAnswer(std::chrono::seconds(5))), 413);
    }

    // Stored, replayed, rejected.
    struct Replayed {
        const char* what;
        Player poster;
        json proof;
        const char* reason;  // the start of the kept reason; "" for accepted
    };
    // The input word picks the behaviour: "wrong" answers 801 to a claim of 800. "hang" keeps the
    // processor busy and "sleep" does not, yet both must end at the time limit, so a limit on
    // processor time alone would not do.
    const std::vector<Replayed> replayed{
        {"a changed score (or edited input)", alice, Proof(alice, 10, 800, "wrong"), "mismatch score=801"},
        {"a replay that spins for ever", alice, Proof(alice, 11, 800, "hang"), "time limit"},
        {"a replay that waits for ever", alice, Proof(alice, 12, 800, "sleep"), "time limit"},
        {"a replay that eats memory", alice, Proof(alice, 13, 800, "eat"), "memory limit"},
        {"a replay that answers nonsense", alice, Proof(alice, 14, 800, "garbled"), "the replay gave no answer"},
        {"alice's honest run", alice, Proof(alice, 20, 42.5), ""},
        {"bob's honest run", bob, Proof(bob, 20, 17), ""},
    };
    std::vector<std::int64_t> ids;
    // The runs are all posted before the first is waited for, so the honest ones are queued behind
    // replays that hang, sleep or eat memory.
    for (const Replayed& r : replayed) {
        const auto [status, body] = client.Post(r.poster, "/v1/runs", r.proof);
        ASSERT_EQ(status, 200) << r.what << ": " << body.dump();
        EXPECT_EQ(body["state"], "pending");
        ids.push_back(body["id"]);
    }
    for (std::size_t i = 0; i < replayed.size(); ++i) {
        const json settled = client.Settled(replayed[i].poster, ids[i]);
        if (std::string(replayed[i].reason).empty()) {
            EXPECT_EQ(settled["state"], "accepted") << replayed[i].what << ": " << settled.dump();
        } else {
            EXPECT_EQ(settled["state"], "rejected") << replayed[i].what;
            EXPECT_EQ(settled.value("reason", "").rfind(replayed[i].reason, 0), 0u) << replayed[i].what << ": " << settled.dump();
        }
    }
    // The same nonce again, even with the honest figures, is a replayed proof.
    const auto again = client.Post(alice, "/v1/runs", Proof(alice, 20, 99));
    // The score 99 is above the 42.5 already ranked, so a proof taken by mistake could also show
    // in the board check below.
    EXPECT_EQ(again.first, 409);

    EXPECT_EQ(client.Board("Climber"), (std::map<std::string, double>{{"Alice", 42.5}, {"Bob", 17}}));
    // Run states are their players' own.
    EXPECT_EQ(client.Post(bob, "/v1/runs/status", {{"id", ids[0]}}).first, 404);
}

// No --game is passed here. The proof is otherwise well formed, so the 404 comes from the missing
// game and not from its contents.
TEST_F(VerifierTest, WithoutAGameTheServerTakesNoRunsAndStillRefusesDirectScores) {
    Server server((dir_ / "server.db").string());
    ASSERT_FALSE(server.Url().empty());
    Client client(server);
    const Player alice = client.SignUp("alice@example.com", "Alice");
    EXPECT_EQ(client.Post(alice, "/v1/runs", Proof(alice, 1, 5)).first, 404) << "as a server that has no such route";
    EXPECT_EQ(client.Post(alice, "/v1/db/set", {{"path", "scoreboards/Climber/Alice"}, {"value", 5}}).first, 403);
    EXPECT_TRUE(client.Board("Climber").empty());
}

// The server dies with a replay under way: its child goes with it, and the next server takes
// the run again once the claim's lease has run out, and ranks it once.
TEST_F(VerifierTest, ARunClaimedByAServerThatDiedIsReplayedAfterTheRestartOnce) {
    const auto log = dir_ / "replays.log";
    setenv("TP_STANDIN_LOG", log.c_str(), 1);
    setenv("TP_STANDIN_DELAY_MS", "1500", 1);
    const std::string db = (dir_ / "server.db").string();
    Player alice;
    std::int64_t id = 0;
    {
        Server first(db, ServeWithStandIn({"--verifiers", "1", "--verify-lease", "1"}));
        ASSERT_FALSE(first.Url().empty());
        Client client(first);
        alice = client.SignUp("alice@example.com", "Alice");
        const auto posted = client.Post(alice, "/v1/runs", Proof(alice, 1, 64));
        ASSERT_EQ(posted.first, 200);
        id = posted.second["id"];
        // The log line is written as a replay starts, so the wait ends while the 1500 ms delay
        // still runs.
        const auto end = SteadyClock::now() + std::chrono::seconds(10);
        while (Lines(log).empty() && SteadyClock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_EQ(Lines(log).size(), 1u) << "the replay began";
        // SIGKILL leaves the server no chance to give its claim back, so the run stays claimed in
        // the database until the lease ends.
        first.Kill();
    }
    Server second(db, ServeWithStandIn({"--verifiers", "2", "--verify-lease", "1"}));
    ASSERT_FALSE(second.Url().empty());
    Client client(second);
    const json settled = client.Settled(alice, id);
    EXPECT_EQ(settled["state"], "accepted") << settled.dump();
    EXPECT_EQ(client.Board("Climber"), (std::map<std::string, double>{{"Alice", 64}}));
    // Leaves time for a third replay to reach the log before the lines are counted. The delayed
    // replay outlasts the lease and a second verifier is free, so a claim that lapsed under a live
    // replay could be taken again and would show here.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_EQ(Lines(log).size(), 2u) << "the killed replay and one after the restart";
}

// Two servers on one PostgreSQL serve the same players, and replay each run once between them.
TEST_F(VerifierTest, TwoServersOnOnePostgresReplayEachRunOnce) {
    // Declared before the servers so that it is destroyed after them; the schema must outlast the
    // processes that use it.
    cloudtest::ScratchStore store("postgresql");
    if (!store.Available()) GTEST_SKIP() << store.WhyUnavailable();
    const auto log = dir_ / "replays.log";
    setenv("TP_STANDIN_LOG", log.c_str(), 1);
    Server a(store.DbArgument(), ServeWithStandIn());
    Server b(store.DbArgument(), ServeWithStandIn());
    ASSERT_FALSE(a.Url().empty());
    ASSERT_FALSE(b.Url().empty());
    Client onA(a), onB(b);
    const Player alice = onA.SignUp("alice@example.com", "Alice");
    ASSERT_EQ(onB.Post(alice, "/v1/auth/profile", {{"displayName", "Alice"}}).first, 200) << "a's token works on b";

    constexpr int kRuns = 24;
    std::vector<std::int64_t> ids;
    for (int i = 0; i < kRuns; ++i) {
        auto& client = i % 2 ? onB : onA;
        const auto posted = client.Post(alice, "/v1/runs", Proof(alice, static_cast<std::uint64_t>(i), i));
        ASSERT_EQ(posted.first, 200) << posted.second.dump();
        ids.push_back(posted.second["id"]);
    }
    // Each state is asked of the server that did not take the run: run 0 was posted to a and is
    // read from b.
    for (int i = 0; i < kRuns; ++i) EXPECT_EQ(((i % 2 ? onA : onB).Settled(alice, ids[static_cast<std::size_t>(i)]))["state"], "accepted");
    const auto lines = Lines(log);
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(kRuns));
    // The count alone would miss one run replayed twice and another not at all: 24 lines but 23
    // different ones.
    EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()).size(), static_cast<std::size_t>(kRuns)) << "no run twice";
    // The runs finish in no fixed order across two servers, so 23 shows that the highest score
    // stays, not the last one.
    EXPECT_EQ(onB.Board("Climber"), (std::map<std::string, double>{{"Alice", kRuns - 1}}));
    EXPECT_EQ(onA.Board("Climber"), onB.Board("Climber"));
}

}  // namespace
