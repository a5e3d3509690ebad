/*
 * Opens damaged save files through SaveStore and checks that rows still readable are not lost. One
 * test spoils generated saves in many ways, asks damagedsaves which rows a lookup by key still
 * finds in a reference copy, and compares them with what the opened store holds. The other opens a
 * sample file, writes to it, and compares the entries held before closing with those a second open
 * reads. The rescue keys are static state of SaveStore, so they are set before the opens that need
 * them and cleared in TearDown.
 */
#include "DamagedSaves.h"

#include "platform/core/Log.h"
#include "platform/storage/SaveStore.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <map>

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct SaveRescueTest : ::testing::Test {
    fs::path dir = testsupport::TestScratchDir("tp-rescue");
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir / "saves");
        Logger::SetEcho(false);
    }
    void TearDown() override {
        SaveStore::SetRescueKeys({});
        Logger::SetEcho(true);
        fs::remove_all(dir);
    }
};

// Whatever the damage, every row that SQLite can still find by its key, as it was written,
// is in the rescued save.
TEST_F(SaveRescueTest, KeepsEveryRowSqliteCanReadByKeyOverGeneratedDamagedSaves) {
    const damagedsaves::Save saves[] = {
        damagedsaves::MakeSave(dir / "saves", "small", 160, 1),
        damagedsaves::MakeSave(dir / "saves", "played", 420, 2),
        damagedsaves::MakeSave(dir / "saves", "long", 700, 3),
    };
    std::size_t files = 0, readable = 0, kept = 0;
    for (const damagedsaves::Save& save : saves) {
        std::vector<std::string> keys;
        for (const auto& row : save.rows) keys.push_back(row.key);
        SaveStore::SetRescueKeys(keys);
        for (const damagedsaves::Damage& damage : damagedsaves::DamagesFor(fs::file_size(save.file), 11)) {
            const fs::path work = dir / "work";
            // A new folder for each damage keeps whatever the previous open left beside its save
            // away from the next one.
            fs::remove_all(work);
            fs::create_directories(work);
            damagedsaves::WriteDamaged(save, damage, work / "reference.db");
            // Opening a damaged save can move or replace it, so the expected rows are read from a
            // twin that the store never opens.
            fs::copy_file(work / "reference.db", work / "save.db");
            const auto want = damagedsaves::ReadableByKey(work / "reference.db", save.rows);
            auto store = SaveStore::Open(work / "save.db");
            std::map<std::string, SaveStore::Value> got;
            for (auto& e : store->All()) got.emplace(e.key, e.value);
            for (const auto& [key, value] : want) {
                auto it = got.find(key);
                if (it != got.end() && it->second == value)
                    ++kept;
                else
                    ADD_FAILURE() << save.name << ", " << damage.Name() << ": lost \"" << key << "\"";
            }
            ++files;
            readable += want.size();
        }
    }
    std::cout << "kept " << kept << " of " << readable << " rows readable by key over " << files << " damaged saves\n";
    RecordProperty("kept", static_cast<int>(kept));
    RecordProperty("readable", static_cast<int>(readable));
    // With no damages generated, kept and readable would both be 0 and the comparison below would
    // pass without testing anything.
    EXPECT_GT(files, 100u);
    EXPECT_EQ(kept, readable);
}

// A damaged page that no read at the start reached shows at the first write, where no retry
// would ever get past it: the file goes aside and a fresh save holds everything the game does.
TEST_F(SaveRescueTest, ASaveFoundDamagedOnlyByAWriteStartsAfreshWithEverythingTheGameHolds) {
    fs::copy_file(fs::path(TP_SOURCE_DIR) / "fuzz/corpus/save_load/damaged-at-write", dir / "save.db");
    std::vector<SaveStore::Entry> held;
    {
        auto store = SaveStore::Open(dir / "save.db");
        ASSERT_TRUE(store->Persistent());
        ASSERT_FALSE(store->All().empty()) << "the rows the start could read";
        store->SetInt("fruit1", 7);
        EXPECT_FALSE(store->Unsaved());
        // Taken after the write, so the reopened file has to hold fruit1 as well as the rows read
        // at the start.
        held = store->All();
    }
    auto again = SaveStore::Open(dir / "save.db");
    const std::vector<SaveStore::Entry> reread = again->All();
    // Equal sizes are asserted first because the loop indexes both lists with the same i.
    ASSERT_EQ(reread.size(), held.size());
    for (std::size_t i = 0; i < held.size(); ++i) {
        EXPECT_EQ(reread[i].key, held[i].key);
        EXPECT_EQ(reread[i].value, held[i].value) << held[i].key;
    }
    int aside = 0;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind("save.db.damaged-", 0) == 0) ++aside;
    EXPECT_GE(aside, 1) << "the damaged file is kept as evidence";
}

}  // namespace
