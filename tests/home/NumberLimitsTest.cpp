// Levels and balances at the top of their range, on the home scene as the game builds it.
#include "HomeFixture.h"

using namespace engine;
namespace keys = foundation::SaveKeys;

namespace {

struct LevelUpCase {
    int lvl;
    float money;
    const char* shownLvl;
    const char* bonus;
    float after;
    const char* coinsForAd;
};

void PrintTo(const LevelUpCase& c, std::ostream* os) { *os << "level " << c.lvl; }

struct LevelUpLimitTest : HomeFixture, ::testing::WithParamInterface<LevelUpCase> {};

// The bonus is the new level times 15, paid up to 16,777,216 coins; the level itself stops at
// 2147483647 (before: the level wrapped below 0, and the bonus with it).
TEST_P(LevelUpLimitTest, PaysTheBonusCountedWideAndKeepsTheLevelInRange) {
    const LevelUpCase c = GetParam();
    Save(60, 60, c.money, c.lvl);
    Start();
    stats->UpdateStats(0, 0, 0, 0, 100);
    Step();
    EXPECT_EQ(hud->turtleLvl->text, c.shownLvl);
    EXPECT_EQ(hud->bonusMoney->text, c.bonus);
    EXPECT_FLOAT_EQ(pet::Stats::money, c.after);
    EXPECT_EQ(stats->coinsForAdd->text, c.coinsForAd);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelUpLimitTest,
    ::testing::Values(LevelUpCase{3, 500, "4", "60", 560, "1000"},
                      LevelUpCase{143165577, 500, "143165578", "2147483670", 16777216, "35791394500"},
                      LevelUpCase{2147483647, 500, "2147483647", "32212254705", 16777216, "536870911750"},
                      LevelUpCase{5, 2.0e7f, "6", "90", 2.0e7f, "1500"}));

// A balance kept as int 500 is the player's 500 coins (before: 0 coins, saved over the 500).
TEST_F(HomeFixture, MoneyKeptAsAnIntLoadsAsThoseCoinsAndIsSavedAsAFloat) {
    Save(60, 60, 0, 3);
    store->SetInt(keys::kMoney, 500);
    Start();
    EXPECT_FLOAT_EQ(pet::Stats::money, 500.0f);
    RunSeconds(6.0);  // the first regular save
    EXPECT_NE(store->Dump().find("money\tfloat\t500\n"), std::string::npos) << store->Dump();
}

}  // namespace
