/*
 * Exercises the queue that turns a submitted run into a scoreboard entry: Submit checks and stores
 * a proof, Claim leases it to a worker, and Finish records the verdict and ranks the score of an
 * accepted run. The tests play the worker themselves and make up the verdict, so no input is
 * replayed here. The fixture stacks a scratch store, a service and the queue, all on a manual
 * clock, so a lease ends when a test moves the time. Every test runs once per store.
 */
#include "TestStores.h"

#include "cloud/CloudService.h"
#include "cloud/RunProofs.h"
#include "cloud/RunSeed.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace {

using cloud::Caller;
using cloud::ErrorCode;
using nlohmann::json;
using cloudtest::ManualClock;
using cloudtest::ScratchStore;

constexpr const char* kVersion = "1.4.0";

// The proofs' way to a ranking, against both stores.
class RunProofsTest : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        scratch_ = std::make_unique<ScratchStore>(GetParam());
        // Skipping returns from SetUp with service_ and proofs_ still null; gtest then leaves the
        // test body out.
        if (!scratch_->Available()) GTEST_SKIP() << scratch_->WhyUnavailable();
        cloud::ServiceOptions options;
        options.nowMs = clock_.Fn();
        // With this writer a player's own Set on a scoreboard is refused, so scores arrive only by
        // way of Finish.
        options.scoreWriter = cloud::ScoreWriter::Verifier;
        service_ = std::make_unique<cloud::CloudService>(scratch_->Open(), options);
        proofs_ = std::make_unique<cloud::RunProofs>(*service_, kVersion);
    }

    Caller Register(const std::string& email, const std::string& nickname) {
        auto session = service_->SignUp(email, "turtle-pass");
        EXPECT_TRUE(session.ok());
        auto caller = service_->Authenticate(session.value().token).value();
        if (!nickname.empty()) {
            EXPECT_TRUE(service_->SetDisplayName(caller, nickname).ok());
        }
        // Authenticates again because the first Caller was made before the name was set, and Proof
        // copies its displayName into the nickname. An empty nickname leaves the player unnamed.
        return service_->Authenticate(session.value().token).value();
    }

    static json Proof(const Caller& who, std::uint64_t nonce, double score) {
        // A body that Submit accepts for `who`. The seed is computed from uid and nonce, so a test
        // that changes one of these must compute the seed again or expect a refusal.
        return json{{"format", 1}, {"game", "turtle-pet"}, {"version", kVersion}, {"kind", "desktop"}, {"uid", who.uid},
                    {"nickname", who.displayName}, {"board", "Climber"}, {"scene", 3}, {"nonce", nonce},
                    {"seed", std::to_string(cloud::RunSeed(who.uid, nonce))}, {"outfit", json::object()},
                    {"input", "at 0 down 10 10\n"}, {"frames", 600}, {"score", score}, {"coins", 4}};
    }

    json Board(const std::string& nick) { return service_->Get(Caller::Operator(), "scoreboards/Climber/" + nick).value(); }

    // Destroyed from the bottom up: the queue goes before the service it was built on, the service
    // before the scratch store, and the clock behind nowMs last.
    ManualClock clock_;
    std::unique_ptr<ScratchStore> scratch_;
    std::unique_ptr<cloud::CloudService> service_;
    std::unique_ptr<cloud::RunProofs> proofs_;
};

// The store's name becomes the end of the test's name, where gtest takes only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Stores, RunProofsTest, testing::Values("sqlite", "postgresql"),
                         [](const testing::TestParamInfo<std::string>& p) { return p.param; });

TEST_P(RunProofsTest, PostingChecksWhatNeedsNoReplay) {
    const Caller alice = Register("alice@example.com", "Alice");
    const Caller bob = Register("bob@example.com", "Bob");
    const Caller nameless = Register("nameless@example.com", "");
    struct Case {
        const char* what;
        Caller caller;
        std::function<void(json&)> edit;
        ErrorCode code;
    };
    // Each edit spoils one thing in Alice's valid proof, so the code can be traced to that one
    // check. The nameless case swaps the whole proof, as its uid and seed must fit the caller for
    // the missing nickname to be what is refused. 9007199254740993 is 2^53 + 1, the first whole
    // number a double cannot hold; 18446744073709551616 is 2^64, one more than 64 bits hold. The
    // board "a/b" would add a level to the path scoreboards/board/nickname.
    const std::vector<Case> cases{
        {"another player's proof", bob, [](json&) {}, ErrorCode::PermissionDenied},
        {"another nickname", alice, [](json& p) { p["nickname"] = "Bob"; }, ErrorCode::PermissionDenied},
        {"no nickname", nameless, [&](json& p) { p = Proof(nameless, 9, 10); }, ErrorCode::PermissionDenied},
        {"a seed not bound to the player", alice, [&](json& p) { p["seed"] = std::to_string(cloud::RunSeed(bob.uid, 1)); }, ErrorCode::InvalidData},
        {"another version", alice, [](json& p) { p["version"] = "0.9.0"; }, ErrorCode::InvalidData},
        {"another format", alice, [](json& p) { p["format"] = 2; }, ErrorCode::BadRequest},
        {"another game", alice, [](json& p) { p["game"] = "other"; }, ErrorCode::BadRequest},
        {"a kind of build that does not exist", alice, [](json& p) { p["kind"] = "console"; }, ErrorCode::BadRequest},
        {"a negative score", alice, [](json& p) { p["score"] = -1; }, ErrorCode::BadRequest},
        {"a score as text", alice, [](json& p) { p["score"] = "1e300"; }, ErrorCode::BadRequest},
        {"fractional coins", alice, [](json& p) { p["coins"] = 1.5; }, ErrorCode::BadRequest},
        {"no input", alice, [](json& p) { p.erase("input"); }, ErrorCode::BadRequest},
        {"a nonce past 2^53 as a number", alice, [](json& p) { p["nonce"] = 9007199254740993ull; }, ErrorCode::BadRequest},
        {"a nonce past 2^64 as text", alice, [](json& p) { p["nonce"] = "18446744073709551616"; }, ErrorCode::BadRequest},
        {"a board that is no key", alice, [](json& p) { p["board"] = "a/b"; }, ErrorCode::BadRequest},
        {"signed out", Caller::SignedOut(), [](json&) {}, ErrorCode::Unauthenticated},
    };
    for (const Case& c : cases) {
        // Built anew for each case, since the edit changes it in place.
        json proof = Proof(alice, 1, 10);
        c.edit(proof);
        auto r = proofs_->Submit(c.caller, proof.dump());
        ASSERT_FALSE(r.ok()) << c.what;
        EXPECT_EQ(r.code(), c.code) << c.what << ": " << r.error().message;
    }
    EXPECT_FALSE(proofs_->Submit(alice, "{not json").ok());
    EXPECT_FALSE(proofs_->Claim("w", 1000)) << "nothing refused is queued";

    // A nonce as a decimal text, beyond what a JSON number holds exactly.
    json big = Proof(alice, 1, 10);
    // 2^64 - 1, the largest nonce; the seed has to be computed from the same value.
    big["nonce"] = "18446744073709551615";
    big["seed"] = std::to_string(cloud::RunSeed(alice.uid, 18446744073709551615ull));
    EXPECT_TRUE(proofs_->Submit(alice, big.dump()).ok());
}

TEST_P(RunProofsTest, ANonceIsUsedOnceAndTheSameBodyAgainIsTheSameRun) {
    const Caller alice = Register("alice@example.com", "Alice");
    const std::string body = Proof(alice, 7, 50).dump();
    auto first = proofs_->Submit(alice, body);
    ASSERT_TRUE(first.ok());
    auto again = proofs_->Submit(alice, body);
    ASSERT_TRUE(again.ok()) << "a resend after a lost answer";
    EXPECT_EQ(again.value(), first.value());
    // The same nonce with another score is a different run, so it is a conflict and not a resend.
    auto other = proofs_->Submit(alice, Proof(alice, 7, 500).dump());
    ASSERT_FALSE(other.ok());
    EXPECT_EQ(other.code(), ErrorCode::Conflict);
    // The nonce as text is the same nonce.
    json asText = Proof(alice, 7, 50);
    // This body differs from the first one in its text, so it is no resend, yet its nonce is read
    // as the same 7 and collides.
    asText["nonce"] = "7";
    EXPECT_EQ(proofs_->Submit(alice, asText.dump()).code(), ErrorCode::Conflict);
}

TEST_P(RunProofsTest, AcceptedRunsRankAndNeverLowerABetterEntryRejectedOnesLeaveItAlone) {
    const Caller alice = Register("alice@example.com", "Alice");
    EXPECT_EQ(service_->Set(alice, "scoreboards/Climber/Alice", 1e300).code(), ErrorCode::PermissionDenied)
        << "a player's own write is refused where scores are proven";
    struct Step {
        double score;
        bool accepted;
        json held;
        const char* state;
    };
    const std::vector<Step> steps{
        {40, true, 40, "accepted"},
        {900, false, 40, "rejected"},
        {30, true, 40, "accepted"},  // verified, but the better entry stays
        {60, true, 60, "accepted"},
    };
    // Nonces run from 101 to 104; using one twice would end in a conflict before any ranking.
    std::uint64_t nonce = 100;
    for (const Step& step : steps) {
        auto id = proofs_->Submit(alice, Proof(alice, ++nonce, step.score).dump());
        ASSERT_TRUE(id.ok());
        EXPECT_EQ(proofs_->Status(alice, id.value()).value().state, "pending");
        // Only one run is waiting in each round, so the claim has to be the run just submitted.
        auto claim = proofs_->Claim("w", 60'000);
        ASSERT_TRUE(claim);
        EXPECT_EQ(claim->id, id.value());
        EXPECT_EQ(proofs_->Status(alice, id.value()).value().state, "verifying");
        ASSERT_TRUE(proofs_->Finish(*claim, {step.accepted, step.accepted ? "" : "mismatch score=1 coins=4"}).ok());
        const auto status = proofs_->Status(alice, id.value()).value();
        EXPECT_EQ(status.state, step.state);
        if (!step.accepted) {
            EXPECT_EQ(status.reason, "mismatch score=1 coins=4");
        }
        EXPECT_EQ(Board("Alice"), step.held) << step.score;
    }
    const Caller bob = Register("bob@example.com", "Bob");
    // NotFound, unlike PermissionDenied, does not tell Bob whether a run with this id exists.
    EXPECT_EQ(proofs_->Status(bob, 1).code(), ErrorCode::NotFound) << "a run's state is its player's";
}

TEST_P(RunProofsTest, AClaimIsOneWorkersUntilItsLeaseRunsOut) {
    const Caller alice = Register("alice@example.com", "Alice");
    ASSERT_TRUE(proofs_->Submit(alice, Proof(alice, 1, 5).dump()).ok());
    auto first = proofs_->Claim("dead-server/0", 10'000);
    ASSERT_TRUE(first);
    EXPECT_FALSE(proofs_->Claim("live-server/0", 10'000)) << "claimed and still leased";
    // One millisecond past the lease of 10'000, with no real waiting.
    clock_.Advance(10'001);
    auto again = proofs_->Claim("live-server/0", 10'000);
    ASSERT_TRUE(again) << "the lease of a server that died runs out";
    EXPECT_EQ(again->id, first->id);
    ASSERT_TRUE(proofs_->Finish(*again, {true, ""}).ok());
    EXPECT_EQ(Board("Alice"), 5);
    // Moves past the second lease as well, so what keeps the run from being claimed is that it is
    // finished, not that it is leased.
    clock_.Advance(60'000);
    EXPECT_FALSE(proofs_->Claim("live-server/0", 10'000)) << "a finished run is not taken again";
}

TEST_P(RunProofsTest, ManyWorkersAtOnceTakeEachRunOnce) {
    const Caller alice = Register("alice@example.com", "Alice");
    constexpr int kRuns = 40;
    for (int i = 0; i < kRuns; ++i) ASSERT_TRUE(proofs_->Submit(alice, Proof(alice, static_cast<std::uint64_t>(i), i).dump()).ok());
    // Two services on one database, as two servers would be.
    cloud::ServiceOptions options;
    // Both services share the manual clock. Nobody advances it, so no lease of 60'000 can run out
    // and bring a run back during the test.
    options.nowMs = clock_.Fn();
    cloud::CloudService second(scratch_->Open(), options);
    cloud::RunProofs secondProofs(second, kVersion);
    std::mutex mutex;
    // A multiset keeps duplicates: a run taken twice shows as a 41st entry, which a set would
    // hide.
    std::multiset<std::int64_t> taken;
    std::vector<std::thread> workers;
    for (int w = 0; w < 8; ++w)
        workers.emplace_back([&, w] {
            // Odd workers use the second service and even ones the first, four on each.
            cloud::RunProofs& queue = w % 2 ? secondProofs : *proofs_;
            while (auto claim = queue.Claim("w" + std::to_string(w), 60'000)) {
                // The lock covers only the insert; the claims themselves run side by side, which
                // is the point of the test.
                std::lock_guard<std::mutex> lock(mutex);
                taken.insert(claim->id);
            }
        });
    for (auto& t : workers) t.join();
    EXPECT_EQ(taken.size(), static_cast<std::size_t>(kRuns));
    // 40 entries in all and 40 distinct ids together mean that no run was missed and none was
    // taken twice.
    EXPECT_EQ(std::set<std::int64_t>(taken.begin(), taken.end()).size(), static_cast<std::size_t>(kRuns));
}

}  // namespace
