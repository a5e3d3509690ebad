/*
 * Tests the house ad service by itself, with no scene or engine loop. The fixture gives the
 * service a clock that is just a number; Frame moves it on and then runs the main thread queue,
 * through which the service's answers arrive. Callbacks on each ad write a word into a shared
 * events list, and the tests compare that list with the expected order. A test has to call Make
 * before it creates an ad, and has to run frames before it looks for an answer.
 */
#include "platform/core/MainThreadQueue.h"
#include "platform/services/HouseAdService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The service on a clock of the test's own; each Frame is the start of one frame of the game.
struct ServiceFixture : ::testing::Test {
    double now = 0.0;
    std::unique_ptr<HouseAdService> service;
    std::vector<std::string> events;

    // The queue outlives a test, and the callbacks write into the fixture that made them. Clearing
    // it at both ends keeps a leftover from running against a fixture that is gone.
    ServiceFixture() { MainThreadQueue::Clear(); }
    ~ServiceFixture() override { MainThreadQueue::Clear(); }

    void Make(HouseAdSettings settings) {
        // The clock reads `now` through the fixture, so moving the number moves the service's
        // time. Calling this again replaces the service with a fresh one.
        service = std::make_unique<HouseAdService>(settings, [this] { return now; });
    }
    void Frame(double seconds = 0.02) {
        // Time moves first, so an answer that falls due in this frame can be given in this frame.
        now += seconds;
        MainThreadQueue::RunPending();
    }
    void RunFor(double seconds) {
        // Adds up steps of 0.02, so rounding can make it one frame longer than asked. The tests
        // leave room for that around their limits.
        for (double t = 0; t < seconds; t += 0.02) Frame();
    }
    // Hooks every event the tests look at and returns the same ad, so it can wrap the call that
    // creates it.
    std::shared_ptr<Ad> Listened(std::shared_ptr<Ad> ad) {
        ad->OnAdLoaded.push_back([this] { events.push_back("loaded"); });
        ad->OnAdFailedToLoad.push_back([this](const AdError& e) { events.push_back("failed: " + e.message); });
        ad->OnAdOpening.push_back([this] { events.push_back("opening"); });
        ad->OnAdFailedToShow.push_back([this](const AdError& e) { events.push_back("show failed: " + e.message); });
        ad->OnUserEarnedReward.push_back([this](const AdReward&) { events.push_back("earned"); });
        ad->OnAdClosed.push_back([this] { events.push_back("closed"); });
        return ad;
    }
    // Needs settings whose loads succeed within a second. The events are cleared at the end, so a
    // test sees only what follows the show; that also wipes whatever was recorded before the call.
    std::shared_ptr<Ad> LoadedRewarded() {
        auto ad = Listened(service->CreateRewardedAd("unit"));
        ad->LoadAd({});
        RunFor(1.0);
        EXPECT_TRUE(ad->IsLoaded());
        events.clear();
        return ad;
    }
};

TEST_F(ServiceFixture, LoadsAnswerAfterTheLatencyAsTheSettingsSay) {
    struct Case {
        const char* name;
        HouseAdSettings settings;
        bool loads;
    };
    HouseAdSettings off;
    off.off = true;
    HouseAdSettings empty;
    empty.fillRate = 0.0;
    HouseAdSettings slow;
    slow.latencySeconds = 2.0;
    const Case cases[] = {{"default", {}, true}, {"off", off, false}, {"no fill", empty, false}, {"slow", slow, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        // The clock goes back to zero for each case, so that `now` at the answer is the latency
        // itself.
        now = 0.0;
        Make(c.settings);
        auto ad = Listened(service->CreateRewardedAd("unit"));
        ad->LoadAd({});
        EXPECT_TRUE(events.empty()) << "never answered inside the call";
        while (events.empty() && now < 10.0) Frame(0.01);
        ASSERT_EQ(events.size(), 1u);
        // The loop runs in steps of 0.01, so an answer can be up to one step late; the last
        // thousandth is for rounding.
        EXPECT_NEAR(now, c.settings.latencySeconds, 0.011);
        // Compares the beginning alone, because a failure carries a message after the colon.
        EXPECT_EQ(events[0].rfind(c.loads ? "loaded" : "failed: ", 0), 0u) << events[0];
        EXPECT_EQ(ad->IsLoaded(), c.loads);
    }
}

TEST_F(ServiceFixture, TheFillRateIsTheShareOfLoadsThatGetAnAd) {
    HouseAdSettings half;
    half.fillRate = 0.3;
    // With no latency, a single frame answers all thousand loads.
    half.latencySeconds = 0.0;
    Make(half);
    std::vector<std::shared_ptr<Ad>> ads;
    for (int i = 0; i < 1000; ++i) {
        ads.push_back(service->CreateInterstitialAd("unit"));
        ads.back()->LoadAd({});
    }
    Frame();
    int loaded = 0;
    for (const auto& ad : ads) loaded += ad->IsLoaded() ? 1 : 0;
    // 300 are expected. The spread of such a count is about 14.5 (the root of 1000 x 0.3 x 0.7),
    // so 60 either way is some four times that and chance hardly ever breaks it.
    EXPECT_GT(loaded, 240);
    EXPECT_LT(loaded, 360);
}

// The rows stand on both sides of the five seconds: closing at 4.9 s earns nothing and at 5.5 s
// earns once. The 30 s row shows that a card left open neither earns again nor closes by itself.
TEST_F(ServiceFixture, ARewardedAdEarnsOnceAfterFiveSecondsAndClosingEarlierEarnsNothing) {
    struct Case {
        double closeAt;  // seconds after the show
        std::vector<std::string> events;
    };
    const Case cases[] = {{2.0, {"opening", "closed"}},
                          {4.9, {"opening", "closed"}},
                          {5.5, {"opening", "earned", "closed"}},
                          {30.0, {"opening", "earned", "closed"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closeAt);
        Make({});
        auto ad = LoadedRewarded();
        // The clock isn't set back between cases, so the closing time is measured from the show.
        const double shownAt = now;
        ad->Show();
        EXPECT_FALSE(ad->IsLoaded()) << "a show uses the ad up";
        while (now - shownAt < c.closeAt) Frame();
        ASSERT_TRUE(service->Current());
        EXPECT_TRUE(service->CloseShown());
        EXPECT_FALSE(service->Current());
        // The card is gone as soon as CloseShown returns, but its events still need a frame to
        // arrive.
        RunFor(0.1);
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(ServiceFixture, AnInterstitialClosesOnlyAfterThreeSeconds) {
    Make({});
    auto ad = Listened(service->CreateInterstitialAd("unit"));
    ad->LoadAd({});
    RunFor(1.0);
    ad->Show();
    Frame();
    ASSERT_TRUE(service->Current());
    EXPECT_EQ(service->Current()->kind, Ad::Kind::Interstitial);
    // About 2.5 s in, CloseShown must refuse and leave the card up; the 0.6 s below takes it past
    // 3 s. A rewarded ad differs: it can be closed at any time, at the cost of the reward.
    RunFor(2.5);
    EXPECT_FALSE(service->Current()->closable);
    EXPECT_FALSE(service->CloseShown());
    RunFor(0.6);
    EXPECT_TRUE(service->Current()->closable);
    EXPECT_TRUE(service->CloseShown());
    RunFor(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "closed"}));
}

TEST_F(ServiceFixture, ShowsThatCannotHappenFailWithAReason) {
    HouseAdSettings failing;
    // Shows fail but loads still succeed, so LoadedRewarded works with these settings. The
    // unloaded ad gets its own message, so that check comes before the failure rate.
    failing.showFailureRate = 1.0;
    Make(failing);
    auto unloaded = Listened(service->CreateRewardedAd("unit"));
    unloaded->Show();
    EXPECT_TRUE(events.empty()) << "never answered inside the call";
    RunFor(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"show failed: the ad is not loaded"}));
    auto ad = LoadedRewarded();
    ad->Show();
    RunFor(0.1);
    EXPECT_FALSE(service->Current());
    // A failed show uses the ad up just as a successful one does, so it has to be loaded again.
    EXPECT_FALSE(ad->IsLoaded());
    EXPECT_EQ(events, (std::vector<std::string>{"show failed: the ad could not be shown"}));

    // One card at a time: a second ad cannot go over the first.
    events.clear();
    Make({});
    auto first = LoadedRewarded();
    auto second = LoadedRewarded();
    first->Show();
    second->Show();
    RunFor(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"opening", "show failed: another ad is on screen"}));
    // The refused second show must not have taken a turn or replaced the first card.
    EXPECT_EQ(service->Current()->card, 0);
}

TEST_F(ServiceFixture, TheCardsTakeTurns) {
    Make({});
    std::vector<int> cards;
    // One show more than there are cards, to see the turn come round to 0 again.
    for (int i = 0; i < HouseAdService::kCards + 1; ++i) {
        auto ad = LoadedRewarded();
        ad->Show();
        // Read without running a frame: the card is up as soon as Show returns, although its
        // opening event comes later.
        cards.push_back(service->Current()->card);
        // Closed straight away, since the next round's show would be refused while this card is
        // still on screen.
        service->CloseShown(true);
    }
    EXPECT_EQ(cards, (std::vector<int>{0, 1, 2, 0}));
}

}  // namespace
