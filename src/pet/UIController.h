#pragma once

#include "foundation/StaticInstance.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace pet {

// The home scene's heads-up display: the four need bars, the level number and the level-up
// panel with its coin bonus.
class UIController : public foundation::StaticInstance<UIController> {
public:
    engine::Ref<engine::Image> hungerImage, healthImage, happyImage, energyImage;
    engine::Ref<engine::Text> turtleLvl;
    engine::Ref<engine::SceneObject> panel;
    engine::Ref<engine::Image> newItemImage;
    engine::Ref<engine::Text> bonusMoney;

    void UpdateLvl(int lvl);
    // Pays the level-up bonus: 15 coins per level, read from the level the display shows.
    void LvlUp();

    void OnUpdate() override;
};

}  // namespace pet
