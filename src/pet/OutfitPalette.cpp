/*
 * Keeps the part colours in one fixed list and looks them up by index. At checks an index that may
 * come from a save, while Unpainted trusts the fixed indices of UnpaintedIndex.
 */
#include "pet/OutfitPalette.h"

namespace pet {

const std::vector<engine::Color>& OutfitPalette::Colors() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<engine::Color> colors = {
        {0.55f, 0.80f, 0.45f, 1}, {0.35f, 0.65f, 0.35f, 1}, {0.95f, 0.80f, 0.45f, 1}, {0.85f, 0.55f, 0.30f, 1},
        {0.55f, 0.75f, 0.95f, 1}, {0.70f, 0.55f, 0.90f, 1}, {0.95f, 0.60f, 0.70f, 1}, {0.95f, 0.40f, 0.35f, 1},
        {0.98f, 0.92f, 0.55f, 1}, {0.60f, 0.60f, 0.62f, 1}, {0.40f, 0.85f, 0.80f, 1}, {1.0f, 1.0f, 1.0f, 1}};
    return colors;
}

std::optional<engine::Color> OutfitPalette::At(int index) {
    const std::vector<engine::Color>& colors = Colors();
    if (index < 0 || static_cast<std::size_t>(index) >= colors.size()) return std::nullopt;
    return colors[static_cast<std::size_t>(index)];
}

engine::Color OutfitPalette::Unpainted(std::string_view part) {
    // No range check here: the list must keep at least three colours, as UnpaintedIndex returns 0
    // to 2.
    return Colors()[static_cast<std::size_t>(UnpaintedIndex(part))];
}

int OutfitPalette::UnpaintedIndex(std::string_view part) {
    if (part == "shell") return 1;
    if (part == "body") return 2;
    // Head, legs, tail and any unknown name take the first colour.
    return 0;
}

const std::vector<std::string_view>& OutfitPalette::Parts() {
    static const std::vector<std::string_view> parts = {"head", "shell", "body", "legs", "tail"};
    return parts;
}

}  // namespace pet
