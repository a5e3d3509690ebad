// A run's proof in the kept line of unsent writes: posted to the server's runs in the order the
// runs ended, kept in the save while the server cannot be reached (across a restart too), and
// dropped only when the server refuses it for good.
#include "online/CloudWrites.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/StaticState.h"
#include "platform/services/CloudDatabase.h"
#include "platform/storage/SaveStore.h"
#include "foundation/SaveKeys.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using nlohmann::json;
using online::CloudWrites;

// A server that takes proofs, or answers every request with one failure.
class RunsServer final : public engine::CloudDatabase {
public:
    int failWith = 0;  // 0: takes it
    std::vector<json> posted;
    // Paths are noted even when the write is then failed, unlike `posted`, which holds accepted
    // proofs only. A path listed once was therefore tried once.
    std::vector<std::string> written;

    // This call, the plain write and the child query fail even while `failWith` is 0, so anything
    // a test sees delivered went through the revision write or PostRunAsync.
    engine::Task<engine::DataSnapshot> GetValueAsync(const std::string&) override { return Fail<engine::DataSnapshot>(); }
    engine::Task<engine::Nothing> SetValueAsync(const std::string&, json) override { return Fail<engine::Nothing>(); }
    engine::Task<std::optional<std::int64_t>> SetValueIfRevisionAsync(const std::string& path, json,
                                                                      std::optional<std::int64_t>) override {
        written.push_back(path);
        engine::TaskSource<std::optional<std::int64_t>> done;
        if (failWith) done.SetError({failWith, "no"});
        else done.SetResult(std::nullopt);
        return done.GetTask();
    }
    engine::Task<engine::DataSnapshot> GetLastChildrenByValueAsync(const std::string&, int) override {
        return Fail<engine::DataSnapshot>();
    }
    engine::Task<engine::Nothing> PostRunAsync(json proof) override {
        if (failWith) return Fail<engine::Nothing>();
        posted.push_back(std::move(proof));
        engine::TaskSource<engine::Nothing> done;
        done.SetResult({});
        return done.GetTask();
    }

private:
    template <class T>
    engine::Task<T> Fail() {
        // A code of 0 means the server is taking requests, so it cannot serve as an error;
        // Unavailable stands in for it.
        return engine::Task<T>::FromError({failWith ? failWith : engine::ServiceErrorCode::Unavailable, "no"});
    }
};

struct RunProofLine : ::testing::Test {
    // State and queued work left by an earlier test are cleared first, so that no old answer is
    // delivered into this test's line.
    RunProofLine() {
        engine::StaticState::ResetAll();
        engine::MainThreadQueue::Clear();
        engine::SaveStore::SetCurrent(save.get());
        line.Attach(&server);
    }
    // This body runs before the members are destroyed, so answers still queued are thrown away
    // while the line and the server exist.
    ~RunProofLine() override {
        engine::MainThreadQueue::Clear();
        engine::SaveStore::SetCurrent(nullptr);
    }
    // The answers come back on the main thread; `seconds` of the game's clock go by.
    void Answer(float at) {
        // Several rounds are needed because an answer may have to arrive before the next entry is
        // sent; ten are enough for the four entries used here. The time stays the same throughout,
        // so a retry that waits for the clock does not come due inside the loop.
        for (int i = 0; i < 10; ++i) {
            line.Pump(kUid, at);
            engine::MainThreadQueue::RunPending();
        }
    }
    static json Proof(std::uint64_t nonce, float score) { return {{"uid", kUid}, {"nonce", nonce}, {"score", score}}; }
    // The nonce is part of the path, which gives each proof an entry of its own where a second
    // write to one path could take the place of the first.
    void Post(std::uint64_t nonce, float score) { line.Write(kUid, CloudWrites::RunProofPath(kUid, nonce), Proof(nonce, score)); }
    std::vector<std::uint64_t> PostedNonces() const {
        std::vector<std::uint64_t> out;
        for (const json& p : server.posted) out.push_back(p["nonce"].get<std::uint64_t>());
        return out;
    }

    static constexpr const char* kUid = "u1";
    // Declared before the server and the line, so it is destroyed after both of them.
    std::unique_ptr<engine::SaveStore> save = engine::SaveStore::InMemory();
    RunsServer server;
    CloudWrites line;
};

TEST_F(RunProofLine, ProofsWaitOfflineAcrossARestartAndGoInTheOrderTheRunsEnded) {
    server.failWith = engine::ServiceErrorCode::Network;
    Post(1, 40.0f);
    Post(2, 10.0f);  // a lower score is a run of its own: it does not replace the first proof
    line.Write(kUid, "users/u1/userData/money", 120);
    Post(3, 50.0f);
    Answer(1.0f);
    // Three proofs and the money write. The count is asserted because the rest of the test depends
    // on all four having been kept.
    ASSERT_EQ(line.Entries().size(), 4u) << "nothing is lost while the server cannot be reached";
    EXPECT_TRUE(server.posted.empty());
    EXPECT_NE(save->GetString(foundation::SaveKeys::kCloudOutbox).find("runs/u1/2"), std::string::npos) << "kept in the save";

    // The game is closed and opened again, and the server is back.
    CloudWrites reopened;
    // The new line knows nothing of the old one but what the current save holds, which is what
    // makes this a restart. The old line is not pumped again, so it sends nothing more.
    reopened.Load();
    reopened.Attach(&server);
    server.failWith = 0;
    for (int i = 0; i < 10; ++i) {
        reopened.Pump(kUid, 100.0f);
        engine::MainThreadQueue::RunPending();
    }
    // The scores were 40, 10 and 50, so an order by score would differ from this one.
    EXPECT_EQ(PostedNonces(), (std::vector<std::uint64_t>{1, 2, 3}));
    EXPECT_EQ(server.posted.front(), Proof(1, 40.0f)) << "posted as it was kept, whole";
    // The server notes failed writes too, so a single entry also shows that the money write was
    // not tried while the proof ahead of it was stuck.
    EXPECT_EQ(server.written, (std::vector<std::string>{"users/u1/userData/money"})) << "in its place in the line";
    EXPECT_TRUE(reopened.Entries().empty());
    EXPECT_EQ(save->GetString(foundation::SaveKeys::kCloudOutbox), "");
}

TEST_F(RunProofLine, AProofIsKeptUntilTheServerHasItAndDroppedOnlyWhenRefusedForGood) {
    struct Case {
        const char* answer;
        int code;
        bool kept;
    };
    const Case cases[] = {
        {"unreachable", engine::ServiceErrorCode::Network, true},
        {"busy or replaying no runs yet", engine::ServiceErrorCode::Unavailable, true},
        {"the session ended", engine::ServiceErrorCode::Unauthenticated, true},
        {"a proof the server will never take (replayed, another's)", engine::ServiceErrorCode::PermissionDenied, false},
        {"malformed", engine::ServiceErrorCode::BadRequest, false},
        {"a server with no runs route", engine::ServiceErrorCode::NotFound, false},
    };
    std::uint64_t nonce = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // One line and one server serve all the cases. Loading starts each case from the save,
        // which the case before has left with an empty line.
        line.Load();
        line.Attach(&server);
        server.failWith = c.code;
        Post(++nonce, 7.0f);
        // With nonces from 11 on, the cases start at 11000, 12000 and so forth, so a wait begun in
        // one case is long over in the next.
        Answer(1000.0f * static_cast<float>(nonce));
        EXPECT_EQ(line.Entries().size(), c.kept ? 1u : 0u);
        server.failWith = 0;
        // Proofs accepted in the case before are still listed here and would spoil the count
        // below.
        server.posted.clear();
        // One second past the retry wait, so a kept proof is due again; a dropped one has nothing
        // left to send.
        Answer(1000.0f * static_cast<float>(nonce) + CloudWrites::kRetrySeconds + 1.0f);
        EXPECT_EQ(server.posted.size(), c.kept ? 1u : 0u) << "sent again once the server answers";
        EXPECT_TRUE(line.Entries().empty());
    }
}

}  // namespace
