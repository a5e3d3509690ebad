#pragma once

#include "platform/core/Color.h"

#include <optional>
#include <string_view>
#include <vector>

namespace pet {

// The body-part palette. The wardrobe's colour buttons and the saved "Color" + part choices index
// it, so every scene that shows the turtle must read the one list, in the one order.
class OutfitPalette {
public:
    static const std::vector<engine::Color>& Colors();
    // None for an index the palette does not have: a damaged save, or one from a longer palette.
    static std::optional<engine::Color> At(int index);
    // What a part shows before the player paints it: green skin, a darker shell, a golden belly.
    static engine::Color Unpainted(std::string_view part);
    // The palette index of that colour: every pet owns its parts' own colours.
    static int UnpaintedIndex(std::string_view part);
    // The colourable parts, by the names the scenes and the save give them.
    static const std::vector<std::string_view>& Parts();
};

}  // namespace pet
