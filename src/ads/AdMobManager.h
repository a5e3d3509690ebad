#pragma once

#include "foundation/SceneAds.h"
#include "platform/core/Routine.h"
#include "platform/services/AdService.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ads {

// What a home reward pays into the save, worked out when it is earned. Public for the payout of
// a reward that arrives after its scene has gone.
struct HomeReward {
    bool unlockItem = false;
    std::string itemName;
    std::int32_t itemID = 0;
};
void PayHomeReward(const HomeReward& reward);

// Keeps one rewarded and one interstitial ad loaded for its scene, shows them when asked and
// pays a watched rewarded ad as the scene's flags say.
class AdMobManager : public foundation::SceneAds {
public:
    // The ad units, settings of the build.
    const std::string rewarded_add_id = "turtle-home-rewarded";
    const std::string rewarded_add_id_minigames = "turtle-minigames-rewarded";
    const std::string rewarded_add_id_wardrobe = "turtle-wardrobe-rewarded";
    std::string currentRewardedAddId;
    const std::string interstitialAdIDMinigames = "turtle-minigames-interstitial";
    std::string currentInterestialAdId;
    std::shared_ptr<engine::Ad> rewardedAd;
    std::shared_ptr<engine::Ad> interstitial;

    // Debug lines the tests wait on, written exactly so; a failed load's message follows its line.
    static constexpr char kRewardedNotLoaded[] = "rewardedad not loaded";
    static constexpr char kRewardedFailedToLoad[] = "HandleRewardedAdFailedToLoad event received with message: ";
    static constexpr char kInterstitialFailedToLoad[] = "HandleFailedToReceiveAd event received with message: ";

    // The longest wait before a failed load is tried again, in real seconds.
    static constexpr float kMaxRetrySeconds = 60.0f;
    // The wait before the next try after `failures` failed loads in a row: 1, 2, 4 … 60 s.
    static float RetryDelay(int failures);

    void OnStart() override;

    void ShowRewardedAdd() override;
    void ShowInterestial() override;
    bool RewardedReady() const override;

    void CreateAndLoadRewardedAd();
    void RequestInterstitial();

    int RewardedFailures() const { return rewardedFailures_; }

private:
    struct Earned;
    // The pending rewards as the offers set them, before they show an ad.
    struct Offer {
        bool unlockItem = false;
        bool TurtleEditor = false;
        bool UnlockNewItem = false;
        std::string itemName;
        std::int32_t itemID = 0;
    };
    Offer PendingOffer() const;
    void SetPendingOffer(const Offer& offer);

    void HandleRewardedAdLoaded(const engine::Ad* sender);
    void HandleRewardedAdFailedToLoad(const engine::Ad* sender, const engine::AdError& error);
    void HandleRewardedAdOpening(const engine::Ad* sender);
    void HandleRewardedAdFailedToShow(const engine::Ad* sender, const engine::AdError& error);
    void HandleRewardedAdClosed(const engine::Ad* sender);
    void HandleUserEarnedReward();
    void HandleOnAdLoaded(const engine::Ad* sender);
    void HandleOnAdFailedToLoad(const engine::Ad* sender, const engine::AdError& error);
    void HandleOnAdOpening(const engine::Ad* sender);
    void HandleOnAdClosed(const engine::Ad* sender);

    void UnlockItem();
    void GiveReward();
    void GiveCoins();

    engine::Routine RetryRewarded(float seconds);
    engine::Routine RetryInterstitial(float seconds);

    std::shared_ptr<Earned> earned_;  // the current rewarded ad's
    Offer owed_;  // what an ad already shown, and closed before its reward, still owes
    int rewardedFailures_ = 0;
    int interstitialFailures_ = 0;
};


}  // namespace ads
