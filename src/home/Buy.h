#pragma once

#include "foundation/StaticInstance.h"

#include <string>

namespace home {

// Coin purchases at home: care items from the shop and room colours from the colour panel.
class Buy : public foundation::StaticInstance<Buy> {
public:
    void BuyItem(const std::string& name, int id, int price);
    // True when the colour was bought; false when the balance or the save refused it.
    bool BuyColor(int color);

    static constexpr float kColorPrice = 50.0f;
    // The fewest whole coins that would let the balance buy a colour (0 when it already can).
    static int CoinsMissingForColor(float balance);
};

}  // namespace home
