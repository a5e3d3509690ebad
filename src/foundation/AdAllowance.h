#pragma once

#include <cstdint>

namespace foundation {

// What a rewarded ad pays: each kind of offer has its own allowance a day.
enum class AdOffer { Coins, Item, Wardrobe, Jackpot };

// The promise the settings state: at most kPerDay rewarded ads a day of each kind of offer, by
// the game's clock (a local calendar day), counted in the save as each ad is shown; and an
// interstitial at most once every kInterstitialGap seconds of play, never in the first ones.
class AdAllowance {
public:
    static constexpr int kPerDay = 5;
    static constexpr float kInterstitialGap = 180.0f;

    // Ads of this kind still to be shown today.
    static int Left(AdOffer offer);
    // Counts one ad of this kind as shown; false, counting nothing, when none is left today or
    // the save would not take the count (an ad the game cannot count is not shown).
    static bool Take(AdOffer offer);
    static const char* Name(AdOffer offer);
    // The local calendar day by the game's clock, days since 0001-01-01.
    static std::int64_t Today();
};

}  // namespace foundation
