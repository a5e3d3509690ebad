#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pet {

// The wear slots; the names are also the slot keys of the save and the turtle's slot objects.
enum class WearCategory : std::int32_t { hat, scarf, glasses, teddy, shield };

inline constexpr int kWearCategoryCount = 5;
inline constexpr std::array<const char*, kWearCategoryCount> kWearCategoryNames = {"hat", "scarf", "glasses",
                                                                                    "teddy", "shield"};

const char* WearCategoryName(WearCategory category);
std::optional<WearCategory> WearCategoryFromName(std::string_view name);

struct WearDefinition {
    std::int32_t ID = 0;  // its position in `wears`; wearable 0 is owned from the start
    WearCategory category = WearCategory::hat;
    std::string sprite;   // resource path under assets/
};

}  // namespace pet
