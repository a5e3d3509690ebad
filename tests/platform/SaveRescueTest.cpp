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
            fs::remove_all(work);
            fs::create_directories(work);
            damagedsaves::WriteDamaged(save, damage, work / "reference.db");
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
    EXPECT_GT(files, 100u);
    EXPECT_EQ(kept, readable);
}

}  // namespace
