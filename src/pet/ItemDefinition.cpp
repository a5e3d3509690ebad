/*
 * Converts care-item categories to names and back through their position in kItemCategoryNames.
 */
#include "pet/ItemDefinition.h"

namespace pet {

const char* ItemCategoryName(ItemCategory category) {
    const auto i = static_cast<std::size_t>(category);
    return i < kItemCategoryNames.size() ? kItemCategoryNames[i] : "";
}

std::optional<ItemCategory> ItemCategoryFromName(std::string_view name) {
    for (std::size_t i = 0; i < kItemCategoryNames.size(); ++i)
        if (name == kItemCategoryNames[i]) return static_cast<ItemCategory>(i);
    return std::nullopt;
}

// A range test, so the four cleaning categories must stay neighbours in the enum, at 12 to 15.
bool IsCleaning(ItemCategory category) {
    return category >= ItemCategory::soap && category <= ItemCategory::toothbrush;
}

}  // namespace pet
