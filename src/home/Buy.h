#pragma once

#include "foundation/StaticInstance.h"

#include <string>

namespace home {

// Coin purchases at home: care items from the shop and room colours from the colour panel.
class Buy : public foundation::StaticInstance<Buy> {
public:
    void BuyItem(const std::string& name, int id, int price);
    void BuyColor(int color);
};

}  // namespace home
