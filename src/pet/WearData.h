#pragma once

#include <string>

namespace pet {

// The wearables the player owns, as the saved text "ownedIDs" ("0|4|2"). Class-wide: the home
// scene's level-up draw and the wardrobe share it. A signed-in player's list is mirrored in the
// cloud record (through `Account`).
class WearData {
public:
    static std::string ownedIDs;

    // Appends `id` to the owned list, saves the text at once and, signed in, sends it to the cloud.
    static void UnlockNewItem(int id);
    // Signed in: asks the cloud for its list, which replaces ownedIDs when it arrives.
    static void LoadData();
};

}  // namespace pet
