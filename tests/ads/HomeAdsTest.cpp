// The home scene's ads as the game builds them: the coin button, the ad-offered care items, the
// house-ad card over the scene, retries and late rewards.
#include "ads/AdMobManager.h"
#include "foundation/AdButton.h"
#include "foundation/SceneAds.h"
#include "home/HomeFixture.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/resources/Strings.h"
#include "support/HouseAdsScope.h"

#include <algorithm>
#include <functional>

using namespace engine;
namespace keys = foundation::SaveKeys;

namespace {

// The home fixture with house ads in place of a network. The houseAds member is built before the
// test body runs, so a test can still change the service's settings before Start makes the first
// load.
struct HomeAds : HomeFixture {
    HouseAdsScope houseAds;

    foundation::SceneAds* Ads() const { return foundation::SceneAds::Instance(); }
    float SavedMoney() const { return store->GetFloat(keys::kMoney); }
    void WaitForAd() {
        // Bounded, so an ad that never loads fails the test instead of hanging it: 200 steps of
        // 0.02 s are 4 s of game time. The assert ends this helper alone; the test that called it
        // goes on.
        for (int i = 0; i < 200 && !Ads()->RewardedReady(); ++i) Step();
        ASSERT_TRUE(Ads()->RewardedReady());
    }
    // Runs one frame after the click, so callers can check the card or the log straight away.
    void PressCoinAd() {
        Click("AdReward");
        Step();
    }
    // Find's result is used unchecked here and in TextOf, so the named object must be in the
    // scene.
    float Alpha(const std::string& name) const { return engine.Find(name)->GetComponent<Image>()->color.a; }
    std::string TextOf(const std::string& name) const { return engine.Find(name)->GetComponent<Text>()->text; }
    static long CountLines(const std::vector<std::string>& lines, const std::string& prefix) {
        // Searching backwards from position 0 can match at the start of the line and nowhere else,
        // which makes this a "starts with" test.
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }
};

struct CoinCase {
    int lvl;
    long long coins;
    float before;
    float after;
};

struct HomeAdCoins : HomeAds, ::testing::WithParamInterface<CoinCase> {};

TEST_P(HomeAdCoins, AWatchedAdPaysTheLevelTimes250IntoTheSave) {
    const CoinCase c = GetParam();
    Save(60, 60, c.before, c.lvl);
    Start();
    WaitForAd();
    EXPECT_EQ(TextOf("CoinsForAdd"), std::to_string(c.coins)) << "the button shows the pay before watching";
    PressCoinAd();
    ASSERT_TRUE(houseAds.Showing());
    houseAds.Watch(engine);
    EXPECT_FLOAT_EQ(SavedMoney(), c.after);
    EXPECT_FLOAT_EQ(pet::Stats::money, c.after);
}

// Levels past 8,589,934 made lvl * 250 wrap to a negative pay, which the ad then set as the
// balance. A payout stops at 16,777,216 coins and never lowers a balance already above that.
INSTANTIATE_TEST_SUITE_P(Levels, HomeAdCoins,
                         ::testing::Values(CoinCase{1, 250, 500, 750}, CoinCase{7, 1750, 500, 2250},
                                           CoinCase{67108, 16777000, 100, 16777100},
                                           CoinCase{67108, 16777000, 500, 16777216},
                                           CoinCase{8589935, 2147483750LL, 500, 16777216},
                                           CoinCase{2147483647, 536870911750LL, 500, 16777216},
                                           CoinCase{1, 250, 2.0e7f, 2.0e7f}));

// A pending item takes the place of the coins for one ad. The first ad gives two lolipops and
// leaves the money at 500; the flag is then cleared, so the second gives 250 coins and leaves the
// lolipops at 2.
TEST_F(HomeAds, AnAdOfferedItemPaysTwoOfItThenTheNextAdPaysCoinsAgain) {
    Save(60, 60, 500, 1);
    Start();
    WaitForAd();
    rooms->openButton->Click();
    spawner->StartCategoryList("lolipop", true);
    Step();
    SceneObject* offer = Listed("lolipop2");
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(offer->FindChild("AdTag")->ActiveSelf()) << "the offer shows what the ad pays";
    offer->GetComponent<Button>()->Click();
    Step();
    ASSERT_TRUE(houseAds.Showing());
    houseAds.Watch(engine);
    EXPECT_EQ(store->GetInt("lolipop2"), 2);
    EXPECT_EQ(offer->GetComponent<home::ButtonItemController>()->amountText->text, "2") << "the button shows the new count";
    EXPECT_FLOAT_EQ(SavedMoney(), 500.0f) << "an item's ad pays no coins";
    // If the flag stayed set, the coin button's ad below would pay the item again.
    EXPECT_FALSE(Ads()->unlockItem);

    WaitForAd();
    PressCoinAd();
    houseAds.Watch(engine);
    EXPECT_EQ(store->GetInt("lolipop2"), 2);
    EXPECT_FLOAT_EQ(SavedMoney(), 750.0f);
}

TEST_F(HomeAds, AnAdClosedBeforeItsCountdownEndsPaysNothingAndKeepsTheItemPending) {
    // Three in stock beforehand, so a payment of two shows as 5 and can't be mistaken for a count
    // that was overwritten.
    store->SetInt("fruit3", 3);
    Save(60, 60, 500, 1);
    Start();
    WaitForAd();
    // What the offer of fruit 3 sets before it shows the ad.
    Ads()->currentItemName = "fruit";
    Ads()->currentItemID = 3;
    Ads()->unlockItem = true;
    Ads()->ShowRewardedAdd();
    Step();
    // One second short of the five the countdown takes.
    RunSeconds(4.0);
    houseAds.Close(engine);
    // Runs on past the moment the countdown would have ended, so a reward that came late in spite
    // of the close would be caught by the checks below.
    RunSeconds(2.0);
    EXPECT_FALSE(houseAds.Showing());
    EXPECT_EQ(store->GetInt("fruit3"), 3);
    EXPECT_FLOAT_EQ(SavedMoney(), 500.0f);
    EXPECT_TRUE(Ads()->unlockItem);

    // The next ad watched to its end, from the coin button even, pays the pending item.
    WaitForAd();
    PressCoinAd();
    houseAds.Watch(engine);
    EXPECT_EQ(store->GetInt("fruit3"), 5);
    EXPECT_FLOAT_EQ(SavedMoney(), 500.0f);
}

// The order a player can press the offers in, with the ad slow to load: an offer whose ad never
// showed pays nothing later, while an ad already shown and closed early still owes its item.
TEST_F(HomeAds, AnOfferWhoseAdNeverShowedDoesNotTurnTheNextCoinAdIntoItsItem) {
    struct Case {
        const char* what;
        bool firstCakeAdClosedEarly;
        int cakes;      // "cake3" after the coin ad
        int lolipops;   // "lolipop2" after the coin ad
        float coins;    // what the coin ad paid
    };
    const Case cases[] = {
        {"the lolipop offered before any ad, then the coin ad", false, 0, 0, 250.0f},
        {"the cake's ad closed early, the lolipop offered before the next, then the coin ad", true, 2, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store->SetInt("cake3", 0);
        store->SetInt("lolipop2", 0);
        HouseAdSettings slow = HouseAdsScope::Quick();
        slow.latencySeconds = 1.0;
        houseAds.service->SetSettings(slow);
        Save(60, 60, 500, 1);
        Start();
        rooms->openButton->Click();
        if (c.firstCakeAdClosedEarly) {
            WaitForAd();
            spawner->StartCategoryList("cake", true);
            Step();
            Listed("cake3")->GetComponent<Button>()->Click();
            Step();
            ASSERT_TRUE(houseAds.Showing());
            houseAds.Close(engine);
        }
        ASSERT_FALSE(Ads()->RewardedReady());
        spawner->StartCategoryList("lolipop", true);
        Step();
        LogCapture log;
        Listed("lolipop2")->GetComponent<Button>()->Click();
        Step();
        EXPECT_EQ(log.Texts(), (std::vector<std::string>{ads::AdMobManager::kRewardedNotLoaded}));
        EXPECT_FALSE(houseAds.Showing());

        WaitForAd();
        const float before = SavedMoney();
        PressCoinAd();
        ASSERT_TRUE(houseAds.Showing());
        houseAds.Watch(engine);
        EXPECT_EQ(store->GetInt("cake3"), c.cakes);
        EXPECT_EQ(store->GetInt("lolipop2"), c.lolipops);
        EXPECT_FLOAT_EQ(SavedMoney(), before + c.coins);
        EXPECT_FALSE(Ads()->unlockItem) << "nothing is left pending";
    }
}

TEST_F(HomeAds, PressingBeforeTheAdHasLoadedOnlyLogsAndTheButtonLooksGreyedUntilItHas) {
    HouseAdSettings slow = HouseAdsScope::Quick();
    slow.latencySeconds = 2.0;
    houseAds.service->SetSettings(slow);
    Save(60, 60, 500, 1);
    Start();
    const float ready = 1.0f;
    EXPECT_LT(Alpha("AdReward"), ready);
    LogCapture log;
    PressCoinAd();
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{ads::AdMobManager::kRewardedNotLoaded}));
    EXPECT_FALSE(houseAds.Showing());
    RunSeconds(1.0);
    EXPECT_FLOAT_EQ(SavedMoney(), 500.0f);

    RunSeconds(1.5);
    EXPECT_TRUE(Ads()->RewardedReady());
    EXPECT_FLOAT_EQ(Alpha("AdReward"), ready);
    // Shown and used up, the button greys again until the next ad has loaded.
    PressCoinAd();
    Step();
    EXPECT_LT(Alpha("AdReward"), ready);
}

TEST_F(HomeAds, FailedLoadsAreRetriedAfterAGrowingWait) {
    HouseAdSettings off = HouseAdsScope::Quick();
    off.off = true;
    houseAds.service->SetSettings(off);
    Save(60, 60, 500, 1);
    LogCapture log;
    Start();
    // Tries at 0 s and then 1, 2, 4 and 8 s after each failure: 0, 1, 3, 7 and 15 s.
    RunSeconds(14.5);
    EXPECT_EQ(CountLines(log.Texts(), ads::AdMobManager::kRewardedFailedToLoad + std::string("no connection")), 4);
    EXPECT_EQ(CountLines(log.Texts(), ads::AdMobManager::kInterstitialFailedToLoad + std::string("no connection")), 4);
    RunSeconds(1.0);
    EXPECT_EQ(CountLines(log.Texts(), ads::AdMobManager::kRewardedFailedToLoad), 5);

    // The network back: the next retry loads, and the wait starts again from one second.
    houseAds.service->SetSettings(HouseAdsScope::Quick());
    RunSeconds(16.5);
    EXPECT_TRUE(Ads()->RewardedReady());
    EXPECT_EQ(static_cast<ads::AdMobManager*>(Ads())->RewardedFailures(), 0);
}

// The wait is 2 to the power of failures - 1, in seconds: the sixth failure gives 32, and the
// seventh would give 64 but is held at 60.
TEST(AdRetry, TheWaitDoublesUpToAMinute) {
    std::vector<float> waits;
    for (int failures = 1; failures <= 9; ++failures) waits.push_back(ads::AdMobManager::RetryDelay(failures));
    EXPECT_EQ(waits, (std::vector<float>{1, 2, 4, 8, 16, 32, 60, 60, 60}));
    // Doubling 999 times is far beyond what a float holds, so the cap has to work for huge counts
    // too.
    EXPECT_EQ(ads::AdMobManager::RetryDelay(1000), 60.0f);
}

// At level 2 the ad is worth 500, so the money must go from 500 to exactly 1000: 500 would mean
// the reward was lost with the old scene, 1500 that it was paid twice.
TEST_F(HomeAds, ARewardEarnedAsTheSceneIsLeftIsPaidIntoTheSaveOnce) {
    Save(60, 60, 500, 2);
    Start();
    WaitForAd();
    PressCoinAd();
    houseAds.WaitOutCountdown(engine);
    // The reward is due at the start of the next frame, but the scene goes first.
    engine.LoadScene(0);
    Step();
    EXPECT_FLOAT_EQ(SavedMoney(), 1000.0f);
    // Long enough for a second payment to turn up if the reward were still waiting somewhere.
    RunSeconds(8.0);
    EXPECT_FLOAT_EQ(SavedMoney(), 1000.0f) << "paid once";
    EXPECT_FLOAT_EQ(pet::Stats::money, 1000.0f) << "the new scene plays with it";
    EXPECT_FALSE(houseAds.Showing());
}

// Game time stops under the card while frames keep coming, which the card needs to count down at
// all.
TEST_F(HomeAds, TheGameStandsStillUnderTheCardAndGoesOnAfterIt) {
    Save(60, 60, 500, 1);
    Start();
    WaitForAd();
    PressCoinAd();
    ASSERT_TRUE(houseAds.Showing());
    const float gameTime = Time::GameTime();
    const std::int64_t frames = Time::FrameCount();
    RunSeconds(2.0);
    EXPECT_FLOAT_EQ(Time::GameTime(), gameTime);
    // Two seconds at 0.02 s a frame.
    EXPECT_EQ(Time::FrameCount() - frames, 100) << "the frames go on at their pace";
    ASSERT_NE(engine.Find("AdCountdown"), nullptr);
    // A little over 2 of the 5 seconds have passed, and the 2.98 or so left is shown rounded up.
    EXPECT_EQ(engine.Find("AdCountdown")->GetComponent<Text>()->text, "Reward in 3");
    houseAds.Watch(engine);
    EXPECT_EQ(engine.Find("AdCard"), nullptr);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    RunSeconds(1.0);
    // A tenth of a second of slack, so the check doesn't depend on the exact frame in which time
    // starts again.
    EXPECT_GT(Time::GameTime(), gameTime + 0.9f);
}

// The card in Polish from the moment the language changes, its countdown in the plural forms of
// the seconds left, and back in English after.
TEST_F(HomeAds, TheCardChangesLanguageAtOnceAndCountsDownInPolishPlurals) {
    // A destructor puts English back even when an ASSERT leaves the test early; otherwise later
    // tests would read Polish texts.
    struct EnglishAfter {
        ~EnglishAfter() { engine::Strings::SetLanguage("en"); }
    } english;
    LogCapture log;
    Save(60, 60, 500, 1);
    Start();
    WaitForAd();
    PressCoinAd();
    ASSERT_TRUE(houseAds.Showing());
    // Cards take turns, so the headline depends on which one is up. Its number indexes the array
    // below and is checked against 0 to 2 first.
    const int card = houseAds.service->Current()->card;
    ASSERT_GE(card, 0);
    ASSERT_LT(card, 3);
    const char* polishHeadlines[] = {"Skacz w górę! Wypróbuj inną minigrę", "Ubierz żółwia w garderobie",
                                     "Łap spadające jedzenie!"};
    EXPECT_EQ(TextOf("AdCountdown"), "Reward in 5");
    EXPECT_EQ(TextOf("AdLabel"), "Ad");

    // No frame is run between the change and the checks, which is what proves the card changes at
    // once.
    engine::Strings::SetLanguage("pl");
    EXPECT_EQ(TextOf("AdHeadline"), polishHeadlines[card]);
    EXPECT_EQ(TextOf("AdLabel"), "Reklama");
    EXPECT_EQ(TextOf("AdCountdown"), "Nagroda za 5 sekund");
    EXPECT_EQ(TextOf("AdNote"), "Zamknij teraz, a stracisz nagrodę");

    std::vector<std::string> countdown{TextOf("AdCountdown")};
    // Keeps a text only when it differs from the last one kept, so many frames of the same second
    // give one entry. The bound of 400 steps is 8 s, above the 5 s countdown.
    for (int i = 0; i < 400 && houseAds.service->Current()->secondsLeft > 0.0; ++i) {
        Step();
        if (TextOf("AdCountdown") != countdown.back()) countdown.push_back(TextOf("AdCountdown"));
    }
    // The loop ends in the frame where the seconds run out; one more lets the label reach its
    // final text.
    Step();
    if (TextOf("AdCountdown") != countdown.back()) countdown.push_back(TextOf("AdCountdown"));
    EXPECT_EQ(countdown, (std::vector<std::string>{"Nagroda za 5 sekund", "Nagroda za 4 sekundy", "Nagroda za 3 sekundy",
                                                   "Nagroda za 2 sekundy", "Nagroda za 1 sekundę", "Nagroda zdobyta!"}));
    EXPECT_EQ(TextOf("AdNote"), "Zamknij reklamę i odbierz nagrodę");

    engine::Strings::SetLanguage("en");
    EXPECT_EQ(TextOf("AdCountdown"), "Reward earned!");
    EXPECT_EQ(TextOf("AdNote"), "Close the ad to collect it");
    EXPECT_EQ(TextOf("AdLabel"), "Ad");
    // A key without a Polish text would log a warning, so the whole run above also serves as a
    // check of the translation.
    for (const std::string& line : log.Texts(LogLevel::Warning))
        EXPECT_EQ(line.find("is missing in pl"), std::string::npos) << line;
}

// The card's counts as a Polish player reads them, the teens and the twenties included.
TEST(AdCountsInPolish, SecondsTakeTheirPluralForm) {
    struct Scope {
        Scope() {
            // There is no scene here to load the strings, so the root is set first and the table
            // is reset before the language is chosen.
            Resources::SetRoot(TP_ASSETS_DIR);
            Strings::Reset();
            Strings::SetLanguage("pl");
        }
        ~Scope() { Strings::SetLanguage("en"); }
    } scope;
    struct Row {
        int seconds;
        const char* reward;
        const char* close;
    };
    const Row rows[] = {
        {1, "Nagroda za 1 sekundę", "Zamknięcie za 1 sekundę"},   {2, "Nagroda za 2 sekundy", "Zamknięcie za 2 sekundy"},
        {4, "Nagroda za 4 sekundy", "Zamknięcie za 4 sekundy"},   {5, "Nagroda za 5 sekund", "Zamknięcie za 5 sekund"},
        {12, "Nagroda za 12 sekund", "Zamknięcie za 12 sekund"},  {14, "Nagroda za 14 sekund", "Zamknięcie za 14 sekund"},
        {22, "Nagroda za 22 sekundy", "Zamknięcie za 22 sekundy"}, {25, "Nagroda za 25 sekund", "Zamknięcie za 25 sekund"},
    };
    for (const Row& row : rows) {
        // The number goes in as text, and Tr has to pick the plural form from it.
        const std::string n = std::to_string(row.seconds);
        EXPECT_EQ(Tr("ads.card.rewardin", {n}), row.reward);
        EXPECT_EQ(Tr("ads.card.closein", {n}), row.close);
    }
}

}  // namespace

namespace {

// Five rewarded ads a day of each kind: the coin ad and an ad-offered item count apart, the
// sixth press of a kind is refused with a note and shows no ad, and the next day by the game's
// clock allows five again.
TEST_F(HomeAds, FiveAdsADayOfEachKindThenARefusalUntilTheNextDay) {
    struct Kind {
        const char* what;
        std::function<void()> press;
        std::function<int()> paid;  // the rewards paid so far, in ads
    };
    Save(60, 60, 500, 1);
    Start();
    rooms->openButton->Click();
    spawner->StartCategoryList("lolipop", true);
    Step();
    const Kind kinds[] = {
        {"the coin ad", [&] { PressCoinAd(); }, [&] { return static_cast<int>((SavedMoney() - 500.0f) / 250.0f); }},
        {"an ad-offered item",
         [&] {
             Listed("lolipop2")->GetComponent<Button>()->Click();
             Step();
         },
         [&] { return store->GetInt("lolipop2") / 2; }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.what);
        for (int ad = 1; ad <= 5; ++ad) {
            WaitForAd();
            kind.press();
            ASSERT_TRUE(houseAds.Showing()) << "ad " << ad;
            houseAds.Watch(engine);
            EXPECT_EQ(kind.paid(), ad);
        }
        WaitForAd();
        LogCapture log;
        kind.press();
        EXPECT_FALSE(houseAds.Showing()) << "the sixth is refused";
        EXPECT_EQ(kind.paid(), 5);
        const std::vector<std::string> lines = log.Texts();
        const std::string refusal = std::string("rewarded ad refused: the day's ") +
                                    (&kind == &kinds[0] ? "coins" : "item") + " ads are all watched";
        EXPECT_NE(std::find(lines.begin(), lines.end(), refusal), lines.end());
        EXPECT_FALSE(Ads()->unlockItem) << "a refused offer leaves nothing pending";
    }
    EXPECT_EQ(TextOf("AdsLeft"), "None left today");
    EXPECT_LT(Alpha("AdReward"), 1.0f) << "looks greyed";
    SceneObject* note = engine.Find("AdsRefused");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->ActiveSelf());
    EXPECT_EQ(TextOf("AdsRefusedText"), "No more of these ads today. Back tomorrow!");
    RunSeconds(foundation::AdButton::kRefusalSeconds + 0.5);
    EXPECT_FALSE(note->ActiveSelf());

    // Just after midnight by the game's clock.
    Clock::Set(*DateTime::ParseIso("2024-01-02T00:01:00"));
    Step();
    EXPECT_EQ(TextOf("AdsLeft"), "5 left today");
    WaitForAd();
    PressCoinAd();
    ASSERT_TRUE(houseAds.Showing());
    houseAds.Watch(engine);
    EXPECT_FLOAT_EQ(SavedMoney(), 500.0f + 6 * 250.0f);
    EXPECT_EQ(TextOf("AdsLeft"), "4 left today");
    EXPECT_EQ(store->GetInt(keys::kAdsCoins), 1);
    EXPECT_EQ(store->GetInt(keys::kAdsItem), 0);
}

}  // namespace
