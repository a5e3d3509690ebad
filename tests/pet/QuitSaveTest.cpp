#include "PetFixture.h"

namespace {

// Between the five-second saves, the window closing or the phone sending the game away must not
// lose what changed: the quit hooks (run for both) write the needs and coins at once.
TEST_F(PetFixture, TheQuitHooksSaveTheNeedsAtOnceBetweenTheTimedSaves) {
    namespace keys = foundation::SaveKeys;
    WriteSave({.stampLocal = "2024-01-01T10:50:00"});
    RegisterHome();
    StartHome();
    engine.RunFrames(10, 0.1);  // well before the first timed save
    stats().hunger = 77;
    stats().money = 1234;
    engine.RunQuitHooks();  // what going to the background does
    EXPECT_EQ(store->GetFloat(keys::kHunger), 77.0f);
    EXPECT_EQ(store->GetFloat(keys::kMoney), 1234.0f);
    EXPECT_FALSE(engine.QuitRequested()) << "the background is no end: the game plays on";
    stats().hunger = 12;
    engine.Quit();  // the window closing
    EXPECT_EQ(store->GetFloat(keys::kHunger), 12.0f);
}

}  // namespace
