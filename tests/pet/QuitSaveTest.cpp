#include "PetFixture.h"

namespace {

// Between the five-second saves, the window closing or the phone sending the game away must not
// lose what changed: the quit hooks and the background hooks write the needs and coins at once.
// The background is no end, so the scene comes back from it whole, the clock's stamp still kept.
TEST_F(PetFixture, TheQuitAndBackgroundHooksSaveTheNeedsAtOnceBetweenTheTimedSaves) {
    namespace keys = foundation::SaveKeys;
    WriteSave({.stampLocal = "2024-01-01T10:50:00"});
    RegisterHome();
    StartHome();
    engine.RunFrames(10, 0.1);  // well before the first timed save
    stats().hunger = 77;
    stats().money = 1234;
    engine.RunBackgroundHooks();
    EXPECT_EQ(store->GetFloat(keys::kHunger), 77.0f);
    EXPECT_EQ(store->GetFloat(keys::kMoney), 1234.0f);
    EXPECT_FALSE(engine.QuitRequested()) << "the background is no end: the game plays on";
    engine.RunFrames(10, 0.1);
    EXPECT_NE(pet::Timer::Instance(), nullptr);
    EXPECT_NE(pet::UIController::Instance(), nullptr);
    engine::Clock::Set(Local("2024-01-01T11:20:00"));
    engine.RunFrames(2, 0.1);
    EXPECT_EQ(keys::DecodeSysString(store->GetString(keys::kSysString)), engine::Clock::UtcNow())
        << "the stamp follows the clock after the background, or the next launch counts play as time away";
    stats().hunger = 12;
    engine.Quit();  // the window closing
    EXPECT_EQ(store->GetFloat(keys::kHunger), 12.0f);
}

}  // namespace
