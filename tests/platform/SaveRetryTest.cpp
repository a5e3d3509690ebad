// Writes the save file refuses for a while: they wait in memory, are tried again, and reach the
// file once it takes writes again.
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/storage/SaveStore.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct SaveRetryTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = testsupport::TestScratchDir("tp-retry");
        fs::remove_all(dir);
        fs::create_directories(dir);
        Clock::Set(*DateTime::ParseIso("2024-01-01T10:00:00"));
    }
    void TearDown() override {
        Clock::UseSystemTime();
        fs::remove_all(dir);
    }
    fs::path File() const { return dir / "save.db"; }

    // The value on the file itself, read by a connection of its own, as the next launch would.
    std::optional<std::string> OnFile(const std::string& key) const {
        sqlite3* db = nullptr;
        std::optional<std::string> out;
        if (sqlite3_open_v2(File().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(db, "SELECT value FROM save WHERE key = ?1", -1, &s, nullptr);
            sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(s) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            sqlite3_finalize(s);
        }
        sqlite3_close(db);
        return out;
    }
};

// What keeps the file from taking writes, and what lets it again.
struct Refusal {
    const char* name;
    std::function<void(SaveStore&, sqlite3*&, const fs::path&)> begin;
    std::function<void(SaveStore&, sqlite3*&)> end;
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

const Refusal kRefusals[] = {
    {"TheFileRefusesWrites", [](SaveStore& s, sqlite3*&, const fs::path&) { ASSERT_TRUE(s.SetRefuseWrites(true)); },
     [](SaveStore& s, sqlite3*&) { ASSERT_TRUE(s.SetRefuseWrites(false)); }},
    // Busy: another program (a backup, the sqlite3 shell) holds the file's write lock.
    {"AnotherProgramHoldsTheFile",
     [](SaveStore&, sqlite3*& other, const fs::path& file) {
         ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
         ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
     },
     [](SaveStore&, sqlite3*& other) {
         sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
         sqlite3_close(other);
         other = nullptr;
     }},
};

struct RefusalTest : SaveRetryTest, ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusalTest, WritesWaitInMemoryAndReachTheFileOnceItTakesThemAgain) {
    auto store = SaveStore::Open(File());
    store->SetFloat("money", 100);
    sqlite3* other = nullptr;
    GetParam().begin(*store, other, File());
    LogCapture log;
    store->SetFloat("money", 80);
    store->SetInt("fruit0", 3);
    EXPECT_EQ(store->GetFloat("money"), 80.0f);
    EXPECT_EQ(store->GetInt("fruit0"), 3);
    EXPECT_TRUE(store->Unsaved());
    EXPECT_TRUE(store->Persistent()) << "a refused write is no reason to give the file up";
    const auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("in memory, saved as soon as the file takes writes again"), std::string::npos) << errors[0];
    EXPECT_EQ(OnFile("money"), "100.0");

    Clock::Advance(0.6);
    store->WriteWaiting();  // the first retry, refused too: the next waits longer
    EXPECT_TRUE(store->Unsaved());
    GetParam().end(*store, other);
    Clock::Advance(0.5);
    store->WriteWaiting();
    EXPECT_TRUE(store->Unsaved()) << "the second retry is a second after the first";
    EXPECT_EQ(OnFile("money"), "100.0");
    Clock::Advance(0.6);
    store->WriteWaiting();
    EXPECT_FALSE(store->Unsaved());
    EXPECT_EQ(OnFile("money"), "80.0");
    EXPECT_EQ(OnFile("fruit0"), "3");
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u) << "one line for the whole stretch";
    const auto lines = log.Texts(LogLevel::Info);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("takes writes again: 2 changes saved"), std::string::npos) << lines.back();
    store->SetInt("fruit0", 4);  // and from then on, at once
    EXPECT_EQ(OnFile("fruit0"), "4");
}

INSTANTIATE_TEST_SUITE_P(Refusals, RefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& p) { return std::string(p.param.name); });

// The player buys something once space is back: the waiting values go in with the purchase.
TEST_F(SaveRetryTest, AGroupOfWritesTakesTheWaitingValuesWithIt) {
    auto store = SaveStore::Open(File());
    store->SetFloat("money", 100);
    ASSERT_TRUE(store->SetRefuseWrites(true));
    store->SetFloat("hunger", 40);
    ASSERT_TRUE(store->SetRefuseWrites(false));
    {
        SaveStore::Transaction t(*store);
        store->SetFloat("money", 96);
        store->SetInt("fruit0", 1);
        ASSERT_TRUE(t.Commit());
    }
    EXPECT_FALSE(store->Unsaved());
    EXPECT_EQ(OnFile("hunger"), "40.0");
    EXPECT_EQ(OnFile("money"), "96.0");
}

TEST_F(SaveRetryTest, TheExitFlushWritesWhatWaitsWithoutWaitingForTheBackOff) {
    auto store = SaveStore::Open(File());
    ASSERT_TRUE(store->SetRefuseWrites(true));
    store->SetFloat("money", 55);
    {
        LogCapture log;
        EXPECT_FALSE(store->Flush());
        const auto errors = log.Texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("Closing with progress"), std::string::npos) << errors[0];
    }
    ASSERT_TRUE(store->SetRefuseWrites(false));
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(OnFile("money"), "55.0");
}

// The time stamp: every read sees the latest, the file takes it once a second or with the next
// write, and the last one is not lost when the store closes.
TEST_F(SaveRetryTest, ASoonWrittenValueReachesTheFileWithinASecond) {
    {
        auto store = SaveStore::Open(File());
        store->SetStringSoon("sysString", "a");
        EXPECT_EQ(store->GetString("sysString"), "a");
        EXPECT_EQ(OnFile("sysString"), std::nullopt);
        Clock::Advance(0.5);
        store->SetStringSoon("sysString", "b");
        store->WriteWaiting();
        EXPECT_EQ(OnFile("sysString"), std::nullopt);
        EXPECT_FALSE(store->Unsaved()) << "a value on its way is no failure";
        Clock::Advance(0.6);
        store->WriteWaiting();
        EXPECT_EQ(OnFile("sysString"), "b");
        store->SetStringSoon("sysString", "c");
        store->SetInt("lvl", 2);
        EXPECT_EQ(OnFile("sysString"), "c");
        EXPECT_EQ(OnFile("lvl"), "2");
        store->SetStringSoon("sysString", "d");
    }
    EXPECT_EQ(OnFile("sysString"), "d");
}

// A folder the file could not be made in at the start: the session goes on in memory, and the
// file is made, with all of it, once it can be.
TEST_F(SaveRetryTest, ASaveThatCouldNotBeOpenedIsOpenedOnceItCanBe) {
    std::ofstream(dir / "blocker") << "x";  // no folder can be made where a file stands
    const fs::path target = dir / "blocker" / "save.db";
    LogCapture log;
    auto store = SaveStore::Open(target);
    EXPECT_FALSE(store->Persistent());
    EXPECT_TRUE(store->Unsaved());
    store->SetFloat("money", 5);
    store->SetInt("lvl", 2);
    fs::remove(dir / "blocker");
    fs::create_directories(dir / "blocker");
    EXPECT_TRUE(store->Unsaved()) << "not before the next try";
    Clock::Advance(0.6);
    store->WriteWaiting();
    EXPECT_TRUE(store->Persistent());
    EXPECT_FALSE(store->Unsaved());
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    store.reset();
    auto reopened = SaveStore::Open(target);
    EXPECT_EQ(reopened->GetFloat("money"), 5.0f);
    EXPECT_EQ(reopened->GetInt("lvl"), 2);
}

}  // namespace
