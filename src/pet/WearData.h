#pragma once

#include <string>

namespace pet {

// The wearables the player owns, as the saved text "ownedIDs" ("0|4|2"). Class-wide: the home
// scene's level-up draw and the wardrobe share it. The cloud copy joins later; until then a
// player always counts as signed out and nothing is uploaded.
class WearData {
public:
    static std::string ownedIDs;

    // Appends `id` to the owned list and saves the text at once.
    static void UnlockNewItem(int id);
};

}  // namespace pet
