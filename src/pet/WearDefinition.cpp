/*
 * Converts wear slots to and from their text keys through one table, whose order must match the
 * enum because the index is the value.
 */
#include "pet/WearDefinition.h"

namespace pet {

const char* WearCategoryName(WearCategory category) {
    const auto i = static_cast<std::size_t>(category);
    // A negative category casts to a huge index, so this one test guards both ends.
    return i < kWearCategoryNames.size() ? kWearCategoryNames[i] : "";
}

std::optional<WearCategory> WearCategoryFromName(std::string_view name) {
    for (std::size_t i = 0; i < kWearCategoryNames.size(); ++i)
        if (name == kWearCategoryNames[i]) return static_cast<WearCategory>(i);
    return std::nullopt;
}

}  // namespace pet
