// The climber driven through the program's command line, as a player would: drag the turtle,
// play until the run ends, turn the jackpot, Exit, and read the save back.
#include "MinigameProgram.h"
#include "platform/storage/SaveStore.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

namespace {

using testsupport::Float;
using testsupport::Int;
using testsupport::ParseDump;
using testsupport::ProgramRun;

struct ProgramFixture : ::testing::TestWithParam<const char*>, MinigameProgram {
    ProgramFixture() : MinigameProgram("climber-e2e") {}
    ProgramRun Play(const std::string& input, double seconds, int scene = 3, const std::string& extra = "") {
        return RunGame(GetParam(), input, seconds, scene, 2, "save", extra);
    }
};

TEST_P(ProgramFixture, PlayJackpotAndExitPayTheCoinsAndTenHappiness) {
    // Press the turtle and hold it on its ledge while it bounces up past a few coins, end the
    // run with the back key, watch the jackpot's ad to its end, let the wheel turn and leave.
    const ProgramRun r = Play("at 0.5 down 540 1452\nat 0.7 move 545 1452\nat 8.5 key Escape\n"
                              "at 9 click JackpotButton\nat 14.5 click AdClose\nat 22 click ExitButton\n", 24);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto save = ParseDump(r.out);
    ASSERT_TRUE(save.count("money")) << r.out;
    const float money = save.at("money").AsFloat();
    // At least one coin, multiplied by at least 2.
    EXPECT_GE(money, 102.0f) << "the run's coins, after the jackpot, are paid in";
    EXPECT_EQ(save.at("happy"), Float("60"));
    ASSERT_TRUE(save.count("JumpUp"));
    EXPECT_GT(save.at("JumpUp").AsFloat(), 5.0f);
    EXPECT_EQ(r.err.find("to click"), std::string::npos) << "every click found its button:\n" << r.err;
}

// The phone's back button never loses a run's pay. The turtle is pressed and held on its ledge
// (a gesture as a player makes it), so the run is still going at 8.5 s.
TEST_P(ProgramFixture, TheBackKeyEndsARunThenLeavesPayingOnceAsExitDoes) {
    const std::string hold = "at 0.5 down 540 1452\nat 0.7 move 545 1452\n";
    // One press mid-run ends it and stays on the panel: nothing paid yet, the best score kept.
    const ProgramRun once = Play(hold + "at 8.5 key Escape\n", 9.5);
    ASSERT_EQ(once.status, 0) << once.err;
    auto save = ParseDump(once.out);
    EXPECT_EQ(save.at("money"), Float("100")) << "the run was still on at 8.5 s, and is not paid before the player chooses";
    EXPECT_EQ(save.at("happy"), Float("50"));
    EXPECT_TRUE(save.count("JumpUp"));

    // Then Exit, or the back key again (and again): the same pay, once.
    FreshSave();
    const ProgramRun exit = Play(hold + "at 8.5 key Escape\nat 9.5 click ExitButton\n", 11);
    FreshSave();
    const ProgramRun back = Play(hold + "at 8.5 key Escape\nat 9.5 key Escape\nat 10.5 key Escape\n", 11);
    ASSERT_EQ(exit.status, 0) << exit.err;
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(exit.err.find("to click"), std::string::npos) << "the panel showed after the first Escape:\n" << exit.err;
    const auto paid = ParseDump(exit.out), paidByBack = ParseDump(back.out);
    EXPECT_EQ(paid.at("happy"), Float("60"));
    EXPECT_EQ(paidByBack.at("happy"), Float("60")) << "paid once, not once a press";
    EXPECT_EQ(paidByBack.at("money"), paid.at("money"));
    EXPECT_EQ(paidByBack.at("JumpUp"), paid.at("JumpUp"));
}

// Over the jackpot's ad the back key closes the ad, not the run: the panel is still there to
// press Exit on, and with no reward the run pays as it would have without the ad.
TEST_P(ProgramFixture, TheBackKeyDuringTheJackpotsAdClosesOnlyTheAd) {
    const std::string hold = "at 0.5 down 540 1452\nat 0.7 move 545 1452\nat 8.5 key Escape\n";
    const ProgramRun ad = Play(hold + "at 9 click JackpotButton\nat 10 key Escape\nat 11 click ExitButton\n", 12);
    FreshSave();
    const ProgramRun plain = Play(hold + "at 11 click ExitButton\n", 12);
    ASSERT_EQ(ad.status, 0) << ad.err;
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(ad.err.find("to click"), std::string::npos) << "the run's panel was still up:\n" << ad.err;
    const auto withAd = ParseDump(ad.out), without = ParseDump(plain.out);
    EXPECT_EQ(withAd.at("happy"), Float("60"));
    EXPECT_EQ(withAd.at("money"), without.at("money"));
}

// With the ads off no ad can be shown, and the jackpot button turns the wheel at once: the run
// pays its coins times a draw from 2 to 9, where the same run without the jackpot pays them once.
TEST_P(ProgramFixture, WithTheAdsOffTheJackpotStillMultipliesTheRunsCoins) {
    const std::string hold = "at 0.5 down 540 1452\nat 0.7 move 545 1452\nat 8.5 key Escape\n";
    const ProgramRun jackpot = Play(hold + "at 9 click JackpotButton\nat 17 click ExitButton\n", 18, 3, "--ads off");
    FreshSave();
    const ProgramRun plain = Play(hold + "at 17 click ExitButton\n", 18, 3, "--ads off");
    ASSERT_EQ(jackpot.status, 0) << jackpot.err;
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(jackpot.err.find("to click"), std::string::npos) << "every click found its button:\n" << jackpot.err;
    const int coins = static_cast<int>(ParseDump(plain.out).at("money").AsFloat()) - 100;
    const int won = static_cast<int>(ParseDump(jackpot.out).at("money").AsFloat()) - 100;
    ASSERT_GE(coins, 1) << "the held turtle bounced past a coin";
    EXPECT_EQ(won % coins, 0) << won << " is not a multiple of " << coins;
    EXPECT_GE(won / coins, 2);
    EXPECT_LE(won / coins, 9);
}

TEST_P(ProgramFixture, TheBackKeyOnTheGameOverPanelPaysAsExitDoes) {
    // Steered off the ledge, the turtle falls; the run is over well before 20 s with this seed.
    const std::string fall = "at 0.5 drag 540 1452 800 1452 1\n";
    const ProgramRun exit = Play(fall + "at 20 click ExitButton\n", 21);
    FreshSave();
    const ProgramRun back = Play(fall + "at 20 key Escape\n", 21);
    ASSERT_EQ(exit.status, 0) << exit.err;
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(exit.err.find("to click"), std::string::npos) << "the run was over by 20 s:\n" << exit.err;
    const auto paid = ParseDump(exit.out), paidByBack = ParseDump(back.out);
    EXPECT_EQ(paidByBack.at("happy"), Float("60"));
    EXPECT_EQ(paidByBack.at("money"), paid.at("money"));
}

// From the home scene's games list, as a player starts it: the games room's menu, the climber's
// button (build index 3), a run, the jackpot's ad and wheel, and Exit back home, which pays in.
TEST_P(ProgramFixture, TheGamesListStartsTheClimberAndExitPaysBackHome) {
    engine::SaveStore::Open(dir / "save" / "save.db")->SetInt("RoomID", 3);
    const ProgramRun r = Play("at 0.3 click OpenButton\n"
                              "at 0.6 click Game3\n"
                              "at 1.2 down 540 1452\n"
                              "at 1.4 move 545 1452\n"
                              "at 9.2 key Escape\n"
                              "at 10 click JackpotButton\n"
                              "at 15.5 click AdClose\n"
                              "at 23 click ExitButton\n",
                              25, 0);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("to click"), std::string::npos) << "every click found its button:\n" << r.err;
    const auto save = ParseDump(r.out);
    ASSERT_TRUE(save.count("JumpUp")) << "the climber was played";
    EXPECT_GE(save.at("money").AsFloat(), 102.0f) << "at least one coin, doubled at least";
    // 10 more happiness, less what the home scene's few seconds since have taken.
    EXPECT_NEAR(save.at("happy").AsFloat(), 60.0f, 0.1f);
    EXPECT_EQ(save.at("RoomID"), Int(3)) << "back home, in the games room";
}

TEST_P(ProgramFixture, TooTiredTheClimberDoesNotStart) {
    {
        auto store = engine::SaveStore::Open(dir / "save" / "save.db");
        store->SetInt("RoomID", 3);
        store->SetFloat("energy", 10.0f);
    }
    const ProgramRun r = Play("at 0.3 click OpenButton\n"
                              "at 0.6 click Game3\n"
                              "at 1.2 click CloseButton\n"
                              "at 1.5 click RoomLeft\n",
                              3, 0);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("to click"), std::string::npos) << "still home: the menu and the arrows answer:\n" << r.err;
    const auto save = ParseDump(r.out);
    EXPECT_FALSE(save.count("JumpUp"));
    EXPECT_EQ(save.at("RoomID"), Int(2));
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramFixture, ::testing::Values(TP_TURTLE_PET),
                         [](const auto&) { return std::string("TurtlePet"); });

}  // namespace
