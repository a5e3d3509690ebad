#include "GameSaveKeys.h"

#include "pet/ItemDefinition.h"

foundation::SaveKeys::KeyNames GameKeyNames() {
    foundation::SaveKeys::KeyNames names;
    names.categories.assign(pet::kItemCategoryNames.begin(), pet::kItemCategoryNames.end());
    // As the wardrobe's part controls and the scenes' turtles name them; a test of the program's
    // scenes holds these lists to what the scenes build.
    names.turtleParts = {"head", "shell", "body", "legs", "tail"};
    names.boards = {"JumpUp", "Skate", "Dinghy", "FoodCatch", "Tiles", "TurtleJet"};
    return names;
}
