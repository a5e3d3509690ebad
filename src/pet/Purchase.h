#pragma once

#include <string>

namespace pet {

// Spending the player's coins on something the save records.
class Purchase {
public:
    // Writes the balance less `price` and `key` = `value` to the save as one group, and only once
    // the save holds both takes the price off the balance in play. False, with nothing paid or
    // given, when the save refuses them. An empty key pays for nothing the save keeps.
    static bool Pay(float price, const std::string& key, int value);
    // The fewest whole coins a balance lacks for a price it must at least reach (0 when it does).
    static int CoinsMissing(float price, float balance);
};

}  // namespace pet
