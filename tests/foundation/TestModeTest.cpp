/*
 * Runs the test mode component with its switch on and off, and checks that it hands out its coins
 * once, three seconds after it starts, or not at all. The component reaches the balance only
 * through the addCoins callback, which here adds to a local variable.
 */
#include "foundation/TestMode.h"
#include "platform/core/Engine.h"
#include "platform/core/StaticState.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct TestModeCase {
    bool enabled;
    float expectedAfterThreeSeconds;
};

class TestModeTest : public ::testing::TestWithParam<TestModeCase> {
protected:
    TestModeTest() { StaticState::ResetAll(); }
    ~TestModeTest() override { StaticState::ResetAll(); }
    Engine engine;
};

TEST_P(TestModeTest, GrantsCoinsThreeSecondsAfterTheStartOnlyWhenSwitchedOn) {
    float money = 250.0f;
    auto* mode = engine.CreateObject("test mode").AddComponent<foundation::TestMode>();
    // Both fields are set before the first frame, the one in which the component starts.
    mode->isEnabled = GetParam().enabled;
    mode->addCoins = [&money](float coins) { money += coins; };
    engine.RunFrames(29, 0.1);  // 2.8 s of game time after the start in the first frame
    EXPECT_EQ(money, 250.0f);
    // Two more frames take the time since the start from 2.8 s to 3.0 s.
    engine.RunFrames(2, 0.1);
    EXPECT_EQ(money, GetParam().expectedAfterThreeSeconds);
    engine.RunFrames(50, 0.1);
    EXPECT_EQ(money, GetParam().expectedAfterThreeSeconds);  // once only
}

INSTANTIATE_TEST_SUITE_P(OnAndOff, TestModeTest,
                         ::testing::Values(TestModeCase{true, 100250.0f}, TestModeCase{false, 250.0f}));

}  // namespace
