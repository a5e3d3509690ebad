#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/storage/SaveHistory.h"
#include "platform/storage/SaveStore.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct SaveHistoryTest : ::testing::Test {
    fs::path dir = testsupport::TestScratchDir("tp-history");
    void SetUp() override {
        fs::remove_all(dir);
        Logger::SetEcho(false);
    }
    void TearDown() override {
        Clock::UseSystemTime();
        Logger::SetEcho(true);
        fs::remove_all(dir);
    }
    static void At(int day, int hour = 10) { Clock::Set(DateTime::FromParts(2024, 3, day, hour, 0, 0, DateTime::Kind::Local)); }
};

// The copies before restores and imports are kept apart from the days' ones: many imports in
// a row never push the days out, and the oldest of them go first.
TEST_F(SaveHistoryTest, CopiesOtherThanTheDaysAreCappedApartFromThem) {
    auto store = SaveStore::Open(dir / "save.db");
    store->SetInt("lvl", 3);
    SaveHistory history(dir);
    for (int day = 1; day <= 3; ++day) {
        At(day);
        history.TakeDailyIfDue(*store);
    }
    At(4);
    for (std::size_t i = 0; i < SaveHistory::kOthersKept + 2; ++i) ASSERT_TRUE(history.Take(*store, SaveHistory::kImport));
    std::size_t daily = 0, imports = 0;
    for (const auto& s : history.List()) ++(s.kind == SaveHistory::kDaily ? daily : imports);
    EXPECT_EQ(daily, 3u);
    EXPECT_EQ(imports, SaveHistory::kOthersKept);
    // The two oldest imports went: the first left has the third copy's name.
    EXPECT_EQ(history.List()[SaveHistory::kOthersKept - 1].file.filename(), "2024-03-04T10-00-00-import-3.db");
}

// A save grown far past anything the game writes still leaves a history of bounded size.
TEST_F(SaveHistoryTest, TheCopiesTogetherStayWithinTheirBound) {
    auto store = SaveStore::Open(dir / "save.db");
    store->SetString("huge", std::string(3u << 20, 'x'));
    SaveHistory history(dir);
    for (int day = 1; day <= 7; ++day) {
        At(day);
        history.TakeDailyIfDue(*store);
    }
    const auto kept = history.List();
    std::uintmax_t bytes = 0;
    for (const auto& s : kept) bytes += s.bytes;
    EXPECT_LE(bytes, SaveHistory::kMaxBytes);
    ASSERT_EQ(kept.size(), 5u);  // 3 MiB and a little each
    EXPECT_EQ(kept.front().file.filename(), "2024-03-07T10-00-00-daily.db");
    std::string problem;
    const auto values = SaveStore::ReadFile(kept.back().file, problem);
    ASSERT_TRUE(values) << problem;
    EXPECT_EQ(std::get<std::string>(values->at("huge")).size(), 3u << 20);
}

// A copy cut off by a kill leaves only its part, which the list never shows as a copy and the
// next copy clears away.
TEST_F(SaveHistoryTest, APartOfACopyCutOffIsNeverListedAndGoesWithTheNextCopy) {
    auto store = SaveStore::Open(dir / "save.db");
    store->SetInt("lvl", 2);
    fs::create_directories(dir / "history");
    const fs::path part = dir / "history" / "2024-03-01T10-00-00-daily.db.part";
    { std::ofstream(part) << "half a copy"; }
    SaveHistory history(dir);
    EXPECT_TRUE(history.List().empty());
    At(2);
    ASSERT_TRUE(history.Take(*store, SaveHistory::kDaily));
    EXPECT_FALSE(fs::exists(part));
    ASSERT_EQ(history.List().size(), 1u);
}

}  // namespace
