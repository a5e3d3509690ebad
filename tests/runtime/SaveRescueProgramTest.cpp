// The damaged-save rescue as the program runs it, with the keys main() hands the store.
#include "../platform/DamagedSaves.h"

#include "platform/core/NumberFormat.h"
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using engine::SaveStore;

namespace {

testsupport::SavedValue Dumped(const SaveStore::Value& v) {
    if (const float* f = std::get_if<float>(&v)) return testsupport::Float(engine::NumberFormat::Float(*f));
    if (const int* i = std::get_if<int>(&v)) return testsupport::Int(*i);
    return testsupport::String(std::get<std::string>(v));
}

// The first and the last leaf of a played game's save zeroed: the rows on the leaf between them
// are out of reach of a scan from either end, yet found by key, and the program starts with them.
TEST(SaveRescueProgramTest, ASaveWithItsFirstAndLastLeavesZeroedKeepsEveryRowReadableByKey) {
    const fs::path dir = testsupport::ScratchDir("tp-e2e-rescue");
    fs::remove_all(dir);
    fs::create_directories(dir / "made");
    fs::create_directories(dir / "save");
    const damagedsaves::Save save = damagedsaves::MakeSave(dir / "made", "played", 420, 5);
    const damagedsaves::Damage damage{damagedsaves::Damage::Kind::ZeroPages, {5, 7}};
    damagedsaves::WriteDamaged(save, damage, dir / "reference.db");
    damagedsaves::WriteDamaged(save, damage, dir / "save" / "save.db");
    const auto readable = damagedsaves::ReadableByKey(dir / "reference.db", save.rows);
    ASSERT_GT(readable.size(), 50u) << "the zeroed pages leave rows to find";
    ASSERT_LT(readable.size(), save.rows.size()) << "the zeroed pages take some rows";

    const testsupport::ProgramRun run = testsupport::RunProgram(TP_TURTLE_PET, "--save-dir " + (dir / "save").string() + " --dump-save");
    ASSERT_EQ(run.status, 0) << run.All();
    EXPECT_NE(run.err.find("is damaged"), std::string::npos) << run.err;
    const auto dump = testsupport::ParseDump(run.out);
    for (const auto& [key, value] : readable) {
        auto it = dump.find(key);
        if (it == dump.end()) ADD_FAILURE() << "lost \"" << key << "\"";
        else EXPECT_EQ(it->second, Dumped(value)) << key;
    }
    fs::remove_all(dir);
}

}  // namespace
