#pragma once

#include "pet/ItemDefinition.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <optional>

namespace home {

// One care item in a home menu list. In the fridge it shows the item and how many are held, and
// a click hands the item to the room's draggable Item. In a shop category it shows the price, a
// lock below the item's level, or an ad offer, and a click buys.
class ButtonItemController : public engine::Component {
public:
    engine::Ref<engine::Image> buttonImage;
    engine::Ref<engine::SceneObject> priceField;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::Text> amountText;
    engine::Ref<engine::SceneObject> adTag;  // shown on an item offered for an ad
    engine::Ref<engine::Text> unlockLevel;     // on a locked item, the level it is sold from
    // Both set by the list builder before the button starts.
    std::optional<pet::ItemDefinition> itemDefinition;
    bool inShop = false;
    bool isLocked = false;

    void OnStart() override;

    void PickItem();
    void UnlockByAdd();

    // How many of the item the save holds now.
    int HeldCount() const;
    // Shows the count held now; a fridge button whose item is used up removes itself.
    void Refresh();
};

}  // namespace home
