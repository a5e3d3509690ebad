/*
 * Runs 32 threads that write to one store at the same moment and checks that the result of one
 * writer does not spill over to another. The suite runs once for SQLite and once for PostgreSQL,
 * each time on a scratch store of its own. A writer's body ends in one of four ways chosen by its
 * number; after the join, the stored rows and the recorded exceptions are compared with that
 * choice.
 */
#include "TestStores.h"

#include "cloud/Store.h"

#include <gtest/gtest.h>

#include <barrier>
#include <set>
#include <stdexcept>
#include <thread>

namespace {

using cloudtest::ScratchStore;

class StoreWriteTest : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        scratch_ = std::make_unique<ScratchStore>(GetParam());
        // GTEST_SKIP returns from SetUp, so store_ stays null, and the test body is not run.
        if (!scratch_->Available()) GTEST_SKIP() << scratch_->WhyUnavailable();
        store_ = scratch_->Open();
    }
    std::unique_ptr<ScratchStore> scratch_;
    std::unique_ptr<cloud::Store> store_;
};

INSTANTIATE_TEST_SUITE_P(Stores, StoreWriteTest, testing::Values("sqlite", "postgresql"),
                         [](const testing::TestParamInfo<std::string>& p) { return p.param; });

enum class Outcome { Keeps, GivesUp, Throws, BreaksAConstraint };

// Writers released together share commits where the store groups them. Each one that wrote a row
// and then gave up, threw or broke a constraint must leave nothing, and must not take the
// others' writes with it.
TEST_P(StoreWriteTest, EachWriterOfASharedCommitGetsItsOwnOutcome) {
    // This row is committed before the threads start, so a later insert of "taken" collides
    // whatever the timing.
    store_->Write("claims", [](cloud::Transaction& tx) {
        tx.Exec("INSERT INTO nickname_claims(nickname, uid) VALUES(?, ?)", {std::string("taken"), std::string("first")});
        return true;
    });
    constexpr int kWriters = 32;
    // Gives eight writers to each outcome. Writer 5, for example, has 5 % 4 = 1 and gives up, so
    // "n5" must be absent and threw[5] must stay 0.
    const auto outcomeOf = [](int i) { return static_cast<Outcome>(i % 4); };
    // Ints, not bools: vector<bool> packs neighbours into one word, and threads setting different
    // elements would then race.
    std::vector<int> threw(kWriters, 0);
    std::barrier start(kWriters);
    std::vector<std::thread> writers;
    for (int i = 0; i < kWriters; ++i)
        writers.emplace_back([&, i] {
            start.arrive_and_wait();
            // An exception that left the thread function would end the whole process, so it is
            // caught and noted here.
            try {
                store_->Write("claims", [&](cloud::Transaction& tx) {
                    tx.Exec("INSERT INTO nickname_claims(nickname, uid) VALUES(?, ?)", {"n" + std::to_string(i), std::string("u")});
                    switch (outcomeOf(i)) {
                        case Outcome::Keeps: return true;
                        case Outcome::GivesUp: return false;
                        case Outcome::Throws: throw std::runtime_error("the body failed");
                        case Outcome::BreaksAConstraint:
                            // The writer's own row is already in, so this failure has to undo an
                            // insert that had succeeded.
                            tx.Exec("INSERT INTO nickname_claims(nickname, uid) VALUES(?, ?)", {std::string("taken"), std::string("u")});
                            return true;
                    }
                    return true;
                });
            } catch (const std::exception&) {
                threw[static_cast<std::size_t>(i)] = 1;
            }
        });
    for (auto& t : writers) t.join();

    std::set<std::string> stored;
    auto tx = store_->Begin(cloud::TxMode::Read);
    for (const auto& row : tx->Query("SELECT nickname FROM nickname_claims")) stored.insert(row[0].Str());
    EXPECT_TRUE(stored.count("taken"));
    for (int i = 0; i < kWriters; ++i) {
        const Outcome outcome = outcomeOf(i);
        const bool fails = outcome == Outcome::Throws || outcome == Outcome::BreaksAConstraint;
        EXPECT_EQ(stored.count("n" + std::to_string(i)), outcome == Outcome::Keeps ? 1u : 0u) << "writer " << i;
        EXPECT_EQ(threw[static_cast<std::size_t>(i)], fails ? 1 : 0) << "writer " << i;
    }
}

}  // namespace
