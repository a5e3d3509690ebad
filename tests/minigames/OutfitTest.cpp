// Every minigame's turtle in what the player put on it in the wardrobe, on the scenes as the program
// builds them: the saved colours paint its parts and the saved wearables fill its slots, and a
// damaged or foreign value leaves the scene's own look.
#include "pet/CatalogueManager.h"
#include "pet/OutfitPalette.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/SaveStore.h"

#include "MinigameScenes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct MinigameOutfit : ::testing::Test {
    static bool Reset() {
        StaticState::ResetAll();
        Logger::SetEcho(false);
        Screen::SetSize(1080, 1920);
        Resources::SetRoot(TP_ASSETS_DIR);
        return pet::CatalogueManager::LoadShared(TP_ASSETS_DIR);
    }
    bool loaded = Reset();
    std::unique_ptr<SaveStore> store = SaveStore::InMemory();
    Engine engine;
    RuntimeSystems systems = InstallRuntime(engine);

    MinigameOutfit() {
        SaveStore::SetCurrent(store.get());
        RegisterMinigameScenes(engine);
    }
    ~MinigameOutfit() override {
        SaveStore::SetCurrent(nullptr);
        Logger::SetEcho(true);
        StaticState::ResetAll();
    }

    // Every drawn object of that name anywhere in the turtle: some art draws one part in two layers.
    std::vector<SpriteRenderer*> Drawn(const std::string& name) {
        std::vector<SpriteRenderer*> out;
        std::vector<SceneObject*> open{engine.Find("Turtle")};
        while (!open.empty()) {
            SceneObject* o = open.back();
            open.pop_back();
            if (!o) continue;
            if (o->name == name)
                if (auto* r = o->GetComponent<SpriteRenderer>()) out.push_back(r);
            for (SceneObject* child : o->Children()) open.push_back(child);
        }
        return out;
    }
};

struct Case {
    const char* what;
    int scene;
    bool painted;  // the art has colourable parts, not only wear slots
    bool hat;      // the art leaves room for a hat
};

TEST_F(MinigameOutfit, EveryTurtleWearsTheSavedColoursAndWearables) {
    ASSERT_TRUE(loaded);
    store->SetInt("hat", 5);
    store->SetInt("glasses", 2);
    store->SetInt("scarf", 999);  // a wearable this catalogue does not have
    store->SetInt("teddy", 3);
    store->SetInt("shield", -1);  // taken off
    store->SetInt("Colorshell", 7);
    store->SetInt("Colorhead", 4);
    store->SetInt("Colorlegs", -1);  // neither of these is in the palette
    store->SetInt("Colortail", 99);
    // Real pictures, so an empty slot cannot pass for a worn one.
    for (const char* worn : {"Wears/hat/5", "Wears/glasses/2", "Wears/teddy/3"}) ASSERT_NE(Resources::LoadSprite(worn), nullptr);
    const Case cases[] = {{"food catch", 2, true, false},
                          {"climber", 3, true, true},
                          {"skate runner", 4, true, true},
                          {"dinghy hop", 5, true, true},
                          {"jet", 7, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.LoadScene(c.scene);
        engine.Frame(1.0 / 60.0);

        const auto shows = [&](const char* slot) -> SpritePtr {
            const auto drawn = Drawn(slot);
            if (drawn.size() != 1) {
                ADD_FAILURE() << slot << " is drawn " << drawn.size() << " times";
                return nullptr;
            }
            return drawn.front()->sprite;
        };
        if (c.hat)
            EXPECT_EQ(shows("hat"), Resources::LoadSprite("Wears/hat/5"));
        else
            EXPECT_TRUE(Drawn("hat").empty());
        EXPECT_EQ(shows("glasses"), Resources::LoadSprite("Wears/glasses/2"));
        EXPECT_EQ(shows("teddy"), Resources::LoadSprite("Wears/teddy/3"));
        EXPECT_EQ(shows("scarf"), nullptr);
        EXPECT_EQ(shows("shield"), nullptr);

        const auto& palette = pet::OutfitPalette::Colors();
        const struct {
            const char* part;
            Color colour;
        } paints[] = {{"shell", palette[7]}, {"head", palette[4]}, {"legs", pet::OutfitPalette::Unpainted("legs")}};
        for (const auto& p : paints) {
            const auto drawn = Drawn(p.part);
            EXPECT_EQ(drawn.empty(), !c.painted) << p.part;
            for (const SpriteRenderer* r : drawn) EXPECT_EQ(r->color, p.colour) << p.part;
        }
        for (const SpriteRenderer* r : Drawn("tail")) EXPECT_EQ(r->color, pet::OutfitPalette::Unpainted("tail"));
    }
}

}  // namespace
