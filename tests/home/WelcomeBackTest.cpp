// The welcome card and the forecast as the home scene shows them: the texts on the screen, in
// the numbers the launch applied and the clock times the decay will reach.
#include "HomeFixture.h"

#include "platform/ui/Text.h"

namespace {

struct WelcomeBackTest : HomeFixture {
    std::string Shown(const char* name) {
        engine::SceneObject* o = engine.Find(name);
        return o ? o->GetComponent<engine::Text>()->text : "(not shown)";
    }
};

TEST_F(WelcomeBackTest, TheCardShowsTheLaunchsDecayAndTheForecastTheTimesItWillReach) {
    Save(60, 45);  // last stamp 10:00
    engine::Clock::Set(*engine::DateTime::ParseIso("2024-01-01T10:50:00"));
    Start();
    Step(2);
    ASSERT_NE(engine.Find("WelcomeBack"), nullptr);
    EXPECT_EQ(Shown("AwayFor"), "You were away for 50 min");
    EXPECT_EQ(Shown("Changehunger"), "50 → 40 (−10)");
    EXPECT_EQ(Shown("Changehealth"), "45 → 35 (−10)");
    EXPECT_EQ(Shown("Changehappy"), "50 → 40 (−10)");
    EXPECT_EQ(Shown("Changeenergy"), "60 → 50 (−10)");
    EXPECT_FLOAT_EQ(stats->health, 35.0f);
    EXPECT_EQ(Shown("CareFirst"), "Health needs care first");
    EXPECT_EQ(engine.Find("CareIcon")->GetComponent<engine::Image>()->sprite,
              engine.Find("Iconhealth")->GetComponent<engine::Image>()->sprite);

    // The forecast from 10:50: hunger and happiness have 10 points to the mark, health 5, energy 20.
    Click("LvlButton");
    Step();
    EXPECT_EQ(Shown("Forecasthunger"), "Hungry at 11:40");
    EXPECT_EQ(Shown("Forecasthealth"), "Ill at 11:15");
    EXPECT_EQ(Shown("Forecasthappy"), "Sad at 11:40");
    EXPECT_EQ(Shown("Forecastenergy"), "Tired at 12:30");
    EXPECT_EQ(Shown("ForecastNight"), "Quiet hours 22:00–08:00");

    Click("WelcomeBack");
    Step();
    EXPECT_EQ(engine.Find("WelcomeBack"), nullptr);
}

}  // namespace
