#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AdError {
    std::string message;
};

// What a load asks for. The game asks for no keywords and no targeting, so it is always empty.
struct AdRequest {};

// The amount and type an ad network attaches to a reward; the game pays by its own rules instead.
struct AdReward {
    std::string type;
    double amount = 0.0;
};

// One ad of a service, rewarded or interstitial. Its events are delivered on the main thread at
// the start of a later frame, never from inside the call that caused them, to every handler
// subscribed at that moment, in the order they were subscribed.
class Ad {
public:
    enum class Kind { Rewarded, Interstitial };

    virtual ~Ad() = default;

    virtual Kind GetKind() const = 0;
    virtual const std::string& UnitId() const = 0;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    std::vector<std::function<void()>> OnAdLoaded;
    std::vector<std::function<void(const AdError&)>> OnAdFailedToLoad;
    std::vector<std::function<void()>> OnAdOpening;
    std::vector<std::function<void(const AdError&)>> OnAdFailedToShow;  // rewarded ads only
    std::vector<std::function<void(const AdReward&)>> OnUserEarnedReward;  // rewarded ads only
    std::vector<std::function<void()>> OnAdClosed;
};

// The mobile ads client as the game uses it.
class AdService {
public:
    virtual ~AdService() = default;

    virtual void Initialize(std::function<void()> completed) = 0;
    virtual std::shared_ptr<Ad> CreateRewardedAd(const std::string& unitId) = 0;
    virtual std::shared_ptr<Ad> CreateInterstitialAd(const std::string& unitId) = 0;
};

// The ad service of this run of the game, set by main() after the command line is read (and by
// tests). Nothing until set: then no ad ever loads. Main thread only.
void SetDefaultAdService(std::shared_ptr<AdService> service);
AdService* DefaultAdService();

}  // namespace engine
