#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pet {

// The care-item categories. Their names are the catalogue's array names and the prefixes of the
// held-count keys (fruit0, toothbrush2), so the order and spelling are fixed.
enum class ItemCategory : std::int32_t {
    fruit, vege, bread, candy, lolipop, chocolate, cake, coffee, shakes, burito, smoothie, spicy,
    soap, sponge, brush, toothbrush, lamp, pils, potions,
};

inline constexpr int kItemCategoryCount = 19;
inline constexpr std::array<const char*, kItemCategoryCount> kItemCategoryNames = {
    "fruit", "vege",   "bread", "candy",  "lolipop",    "chocolate", "cake", "coffee", "shakes", "burito",
    "smoothie", "spicy", "soap", "sponge", "brush", "toothbrush", "lamp", "pils", "potions",
};

const char* ItemCategoryName(ItemCategory category);
std::optional<ItemCategory> ItemCategoryFromName(std::string_view name);
// Soap, sponge, brush and toothbrush scrub the turtle while dragged over it.
bool IsCleaning(ItemCategory category);

// One care item. Pictures and sounds are resource paths under assets/; an empty path means none.
struct ItemDefinition {
    std::int32_t ID = 0;  // its position in its category's array, and the shop level that sells it
    std::string sprite;
    ItemCategory category = ItemCategory::fruit;
    std::vector<float> statToIncrease;  // hunger, health, happy, energy: at least four
    float percentageOfExperience = 0.0f;
    std::int32_t price = 0;
    bool unlockByAdd = false;
    std::string soundEffectOnUse;      // the scrubbing loop of cleaning items
    std::string eatSoundEffect;        // played once on use, or none
    std::string particleEffectOnUse;   // effect name, or none
};

}  // namespace pet
