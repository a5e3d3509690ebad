#pragma once

#include "foundation/StaticInstance.h"
#include "pet/WearDefinition.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/resources/Sprite.h"
#include "platform/ui/Image.h"

#include <vector>

namespace pet {
class CatalogueManager;
}  // namespace pet

namespace home {

// Every level-up gives one wearable the player does not own yet, drawn at random with equal
// chances, and shows it on the level-up panel.
class UnlockNewItems : public foundation::StaticInstance<UnlockNewItems> {
public:
    const pet::CatalogueManager* wearManager = nullptr;
    std::vector<pet::WearDefinition> notUnlockedItems;
    // What the prize picture shows once every wearable is owned: the level's coins are the
    // whole prize then (scene data).
    engine::SpritePtr allOwnedSprite;

    void OnStart() override;

    // Started on the display's object by the level-up, with its panel and item picture.
    engine::Routine UnlockNewRandomItem(engine::Ref<engine::SceneObject> unlockedItemPanel,
                                        engine::Ref<engine::Image> itemImage);
};

}  // namespace home
