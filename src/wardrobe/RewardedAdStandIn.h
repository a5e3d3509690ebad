#pragma once

#include "foundation/StaticInstance.h"

namespace wardrobe {

// What the wardrobe needs of the scene's rewarded ad until the ad manager exists: the two
// pending-reward flags and a show that finds no ad loaded. A reward, when one is earned, pays
// what the flags say, in the ad manager's order.
class RewardedAdStandIn : public foundation::StaticInstance<RewardedAdStandIn> {
public:
    bool TurtleEditor = false;   // the pending reward unlocks the colour the wardrobe holds
    bool UnlockNewItem = false;  // the pending reward is a random wearable

    // No ad is ever loaded yet: the offer only leaves its line in the log.
    void ShowRewardedAdd();
    // Pays a reward as a watched ad would: the held colour, then the random wearable.
    void HandleUserEarnedReward();
};

}  // namespace wardrobe
