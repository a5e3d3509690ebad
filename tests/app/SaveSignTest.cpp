// The "not saved" sign over the program's own scenes: there on every one while the save refuses
// writes, in the player's language, and gone once the save takes them again.
#include "ProgramScenes.h"

#include "foundation/SaveSign.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace programscenes;

namespace {

struct SaveSignTest : ::testing::Test {
    ~SaveSignTest() override { Strings::SetLanguage("en"); }
};

// The sign's text as shown, or none while no sign shows.
std::optional<std::string> Sign(Engine& engine) {
    SceneObject* sign = engine.Find("NotSaved");
    if (!sign) return std::nullopt;
    const Text* text = sign->Children().empty() ? nullptr : sign->Children().front()->GetComponent<Text>();
    return text ? text->text : std::string();
}

TEST_F(SaveSignTest, ShowsOverEverySceneWhileTheSaveRefusesWritesAndGoesOnceItTakesThem) {
    Program program;
    foundation::SaveSign::Install(program.engine);
    program.Load(0);
    EXPECT_EQ(Sign(program.engine), std::nullopt) << "a save that takes writes shows no sign";
    ASSERT_TRUE(program.store->SetRefuseWrites(true));
    program.store->SetInt("fruit0", 1);
    for (const SceneEntry& scene : GameScenes()) {
        program.Load(scene.buildIndex);
        EXPECT_EQ(Sign(program.engine), "Not saved") << scene.name;
    }
    Strings::SetLanguage("pl");
    program.Frames(2);
    EXPECT_EQ(Sign(program.engine), "Nie zapisano");
    program.Load(0);
    ASSERT_TRUE(program.store->SetRefuseWrites(false));
    program.Frames(60 * static_cast<int>(SaveStore::kLastRetrySeconds + 1));
    EXPECT_EQ(Sign(program.engine), std::nullopt);
    EXPECT_FALSE(program.store->Unsaved());
}

}  // namespace
