#pragma once

#include "foundation/AdAllowance.h"
#include "foundation/StaticInstance.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class SceneObject;
}

namespace foundation {

// The scene's ad manager as the scenes see it: what they ask for, the pending rewards they set,
// and what a reward pays in their scene. The manager itself lives in a layer above the scenes;
// the program installs it, and a scene's builder adds it with AddTo and fills in the scene data.
class SceneAds : public StaticInstance<SceneAds> {
public:
    // --- scene data
    bool main = false;        // the home scene's rewarded unit
    bool wardrobe = false;    // the wardrobe's rewarded unit (when not main)
    bool MainScene = false;   // rewards pay coins or care items
    bool minigame = false;    // rewards start the run's jackpot through `manager`
    std::function<void()> manager;              // a minigame's run: starts its jackpot
    std::function<void()> unlockForFree;        // the wardrobe: unlocks the colour it holds
    std::function<void()> unlockNewRandomItem;  // the wardrobe: starts the random wearable
    std::function<void()> itemRewarded;         // the home scene: the paid item's buttons show it
    // Presses refused because the day's ads of their kind were all shown, and the last one's
    // kind: the ad buttons of that kind say so.
    int refusals = 0;
    AdOffer refusedOffer = AdOffer::Coins;

    // --- pending rewards, set by the offers; they stay set when an ad is closed unearned, and an
    // offer whose ad could not be shown takes its own back
    bool unlockItem = false;
    bool TurtleEditor = false;
    bool UnlockNewItem = false;
    std::string currentItemName;
    std::int32_t currentItemID = 0;

    // The kind of offer a rewarded ad shown now would pay, which the day's allowance counts.
    AdOffer OfferKind() const;

    virtual void ShowRewardedAdd() = 0;
    virtual void ShowInterestial() = 0;
    // A rewarded ad is loaded and nothing is on screen: pressing an ad button shows one.
    virtual bool RewardedReady() const = 0;

    using Factory = std::function<SceneAds*(engine::SceneObject&)>;
    static void Install(Factory factory);
    // Adds the program's ad manager to `object`; none (nullptr) when the program has no ads.
    static SceneAds* AddTo(engine::SceneObject& object);
};

}  // namespace foundation
