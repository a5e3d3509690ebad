#include "ads/AdMobManager.h"

#include "foundation/SaveKeys.h"
#include "pet/Stats.h"
#include "pet/Timer.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/storage/SaveStore.h"

#include <algorithm>
#include <cmath>

namespace ads {

namespace keys = foundation::SaveKeys;
using engine::Ad;
using engine::AdError;
using engine::Log;
using engine::Ref;

// One per rewarded ad object: its reward is paid at most once, however its events arrive, and
// what a home reward pays is known even when the reward comes after the scene has gone.
struct AdMobManager::Earned {
    bool paid = false;
    // Copied from the manager with pending when the ad is shown, because the manager may be gone
    // when the reward comes.
    bool home = false;
    HomeReward pending;
};

// Doubles with each failure: 1, 2, 4, 8 seconds for 1 to 4 failures, up to kMaxRetrySeconds. The
// count is held at 16, so the power stays at 2 to the 15th or below however long the failures go
// on.
float AdMobManager::RetryDelay(int failures) {
    if (failures <= 1) return 1.0f;
    return std::min(kMaxRetrySeconds, std::exp2(static_cast<float>(std::min(failures, 16) - 1)));
}

void PayHomeReward(const HomeReward& reward) {
    engine::SaveStore& store = engine::SaveStore::Current();
    if (reward.unlockItem) {
        const std::string key = keys::ItemCount(reward.itemName, reward.itemID);
        store.SetInt(key, store.GetInt(key) + 2);
        return;
    }
    // Written to the save at once: the scene may be on its way out before the next regular save.
    pet::Stats* stats = pet::Stats::Instance();
    const int lvl = stats ? stats->lvl : std::max(1, store.GetInt(keys::kLvl));
    const float balance = pet::Stats::Earn(stats ? pet::Stats::money : store.GetFloat(keys::kMoney),
                                           static_cast<double>(pet::Stats::CoinsForAd(lvl)));
    store.SetFloat(keys::kMoney, balance);
    pet::Stats::money = balance;
}

void AdMobManager::OnStart() {
    Register();
    // The first flag that is set wins: main before wardrobe, and the minigames' id when neither
    // is.
    currentRewardedAddId = main ? rewarded_add_id : wardrobe ? rewarded_add_id_wardrobe : rewarded_add_id_minigames;
    currentInterestialAdId = interstitialAdIDMinigames;
    if (engine::AdService* service = engine::DefaultAdService()) service->Initialize([] {});
    CreateAndLoadRewardedAd();
    RequestInterstitial();
}

void AdMobManager::CreateAndLoadRewardedAd() {
    engine::AdService* service = engine::DefaultAdService();
    if (!service) return;
    std::shared_ptr<Ad> ad = service->CreateRewardedAd(currentRewardedAddId);
    rewardedAd = ad;
    // A new record for each ad. The callback of an earlier ad keeps its own, so a late reward
    // there is still paid once and cannot mark this one as paid.
    earned_ = std::make_shared<Earned>();
    Ref<AdMobManager> self(this);
    // Compared, never dereferenced, in the handlers. Capturing the shared pointer instead would
    // make the ad keep itself alive through its own callbacks.
    const Ad* sender = ad.get();
    ad->OnAdLoaded.push_back([self, sender] {
        if (AdMobManager* m = self.Get()) m->HandleRewardedAdLoaded(sender);
    });
    ad->OnAdFailedToLoad.push_back([self, sender](const AdError& e) {
        if (AdMobManager* m = self.Get()) m->HandleRewardedAdFailedToLoad(sender, e);
    });
    ad->OnAdOpening.push_back([self, sender] {
        if (AdMobManager* m = self.Get()) m->HandleRewardedAdOpening(sender);
    });
    ad->OnAdFailedToShow.push_back([self, sender](const AdError& e) {
        if (AdMobManager* m = self.Get()) m->HandleRewardedAdFailedToShow(sender, e);
    });
    ad->OnUserEarnedReward.push_back([self, earned = earned_](const engine::AdReward&) {
        if (earned->paid) return;
        // Marked before paying, so a repeated event during the payout finds it already set.
        earned->paid = true;
        if (AdMobManager* m = self.Get()) {
            m->HandleUserEarnedReward();
        } else if (earned->home) {
            PayHomeReward(earned->pending);
        } else {
            engine::LogWarning("a reward arrived after its scene was left; it has nothing left to pay");
        }
    });
    ad->OnAdClosed.push_back([self, sender] {
        if (AdMobManager* m = self.Get()) m->HandleRewardedAdClosed(sender);
    });
    // Comes after all callbacks are in place, so a result that arrives during the call is not
    // missed.
    ad->LoadAd(engine::AdRequest{});
}

void AdMobManager::RequestInterstitial() {
    engine::AdService* service = engine::DefaultAdService();
    if (!service) return;
    std::shared_ptr<Ad> ad = service->CreateInterstitialAd(currentInterestialAdId);
    interstitial = ad;
    ad->LoadAd(engine::AdRequest{});
    Ref<AdMobManager> self(this);
    const Ad* sender = ad.get();
    ad->OnAdLoaded.push_back([self, sender] {
        if (AdMobManager* m = self.Get()) m->HandleOnAdLoaded(sender);
    });
    ad->OnAdFailedToLoad.push_back([self, sender](const AdError& e) {
        if (AdMobManager* m = self.Get()) m->HandleOnAdFailedToLoad(sender, e);
    });
    ad->OnAdOpening.push_back([self, sender] {
        if (AdMobManager* m = self.Get()) m->HandleOnAdOpening(sender);
    });
    ad->OnAdClosed.push_back([self, sender] {
        if (AdMobManager* m = self.Get()) m->HandleOnAdClosed(sender);
    });
}

void AdMobManager::ShowRewardedAdd() {
    const foundation::AdOffer kind = OfferKind();
    if (foundation::AdAllowance::Left(kind) == 0) {
        engine::Log(std::string("rewarded ad refused: the day's ") + foundation::AdAllowance::Name(kind) +
                    " ads are all watched");
        // Like an ad that could not be shown: this offer's reward must not ride on a later one.
        SetPendingOffer(owed_);
        refusedOffer = kind;
        ++refusals;
        return;
    }
    if (!rewardedAd || !rewardedAd->IsLoaded()) {
        Log(kRewardedNotLoaded);
        // The player never saw this offer's ad, so its reward must not ride on a later, different
        // one; what an ad already shown and closed early still owes stays pending.
        SetPendingOffer(owed_);
        return;
    }
    if (!foundation::AdAllowance::Take(kind)) {
        engine::LogWarning("the save did not take the day's ad count; no ad is shown");
        SetPendingOffer(owed_);
        return;
    }
    owed_ = PendingOffer();
    earned_->home = MainScene;
    earned_->pending = {unlockItem, currentItemName, currentItemID};
    rewardedAd->Show();
}

void AdMobManager::ShowInterestial() {
    if (pet::Timer::timeToInterestialAd > 0.0f || !interstitial || !interstitial->IsLoaded()) return;
    // The grace time that keeps the first minutes free of them keeps every next one away too.
    pet::Timer::timeToInterestialAd = foundation::AdAllowance::kInterstitialGap;
    interstitial->Show();
}

bool AdMobManager::RewardedReady() const { return rewardedAd && rewardedAd->IsLoaded(); }

void AdMobManager::HandleRewardedAdLoaded(const Ad* sender) {
    Log("HandleRewardedAdLoaded event received");
    // The failure count goes back to zero on a successful load, not on a new request, so the waits
    // keep growing across retries.
    if (sender == rewardedAd.get()) rewardedFailures_ = 0;
}

void AdMobManager::HandleRewardedAdFailedToLoad(const Ad* sender, const AdError& error) {
    Log(kRewardedFailedToLoad + error.message);
    // Only the ad being kept loaded is retried, after a wait that grows with each failure in a
    // row: a player with no network must not keep the game busy asking.
    if (sender != rewardedAd.get()) return;
    ++rewardedFailures_;
    StartRoutine(RetryRewarded(RetryDelay(rewardedFailures_)));
}

void AdMobManager::HandleRewardedAdOpening(const Ad*) { Log("HandleRewardedAdOpening event received"); }

void AdMobManager::HandleRewardedAdFailedToShow(const Ad* sender, const AdError& error) {
    Log("HandleRewardedAdFailedToShow event received with message: " + error.message);
    // A show, failed or not, uses the ad up; without a new one the offer would stay dead.
    if (sender == rewardedAd.get() && !rewardedAd->IsLoaded()) CreateAndLoadRewardedAd();
}

void AdMobManager::HandleRewardedAdClosed(const Ad* sender) {
    Log("HandleRewardedAdClosed event received");
    if (sender == rewardedAd.get()) CreateAndLoadRewardedAd();
}

AdMobManager::Offer AdMobManager::PendingOffer() const {
    return {unlockItem, TurtleEditor, UnlockNewItem, currentItemName, currentItemID};
}

void AdMobManager::SetPendingOffer(const Offer& offer) {
    unlockItem = offer.unlockItem;
    TurtleEditor = offer.TurtleEditor;
    UnlockNewItem = offer.UnlockNewItem;
    currentItemName = offer.itemName;
    currentItemID = offer.itemID;
}

void AdMobManager::HandleUserEarnedReward() {
    // This reward pays everything pending, so no earlier ad owes anything any more.
    owed_ = {};
    if (TurtleEditor && unlockForFree) unlockForFree();
    if (UnlockNewItem) UnlockItem();
    if (minigame) GiveReward();
    if (!MainScene) return;
    if (!unlockItem) {
        GiveCoins();
        return;
    }
    PayHomeReward({true, currentItemName, currentItemID});
    unlockItem = false;
    if (itemRewarded) itemRewarded();
}

void AdMobManager::UnlockItem() {
    if (unlockNewRandomItem) unlockNewRandomItem();
}

void AdMobManager::GiveReward() {
    if (manager) manager();
}

void AdMobManager::GiveCoins() { PayHomeReward({}); }

void AdMobManager::HandleOnAdLoaded(const Ad* sender) {
    Log("HandleAdLoaded event received");
    if (sender == interstitial.get()) interstitialFailures_ = 0;
}

void AdMobManager::HandleOnAdFailedToLoad(const Ad* sender, const AdError& error) {
    Log(kInterstitialFailedToLoad + error.message);
    if (sender != interstitial.get()) return;
    ++interstitialFailures_;
    StartRoutine(RetryInterstitial(RetryDelay(interstitialFailures_)));
}

void AdMobManager::HandleOnAdOpening(const Ad*) { Log("HandleAdOpening event received"); }

void AdMobManager::HandleOnAdClosed(const Ad* sender) {
    Log("HandleAdClosed event received");
    // An interstitial is replaced once closed, so the next one can load well before it is wanted.
    if (sender == interstitial.get()) RequestInterstitial();
}

// Real seconds: game time stands still at a game over, and the retry must not.
engine::Routine AdMobManager::RetryRewarded(float seconds) {
    co_await engine::WaitUnscaled(seconds);
    CreateAndLoadRewardedAd();
}

engine::Routine AdMobManager::RetryInterstitial(float seconds) {
    co_await engine::WaitUnscaled(seconds);
    RequestInterstitial();
}

}  // namespace ads
