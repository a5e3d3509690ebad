#pragma once

#include "foundation/StaticInstance.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <functional>
#include <utility>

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
    // Starts the random wear unlock (which shows `panel`) and pays the level-up bonus: 15 coins
    // per level, read from the level the display shows.
    void LvlUp();

    // The random wear unlock belongs to the home scene's code (`home::UnlockNewItems`), whose
    // InstallHomeContent plugs its routine in here once at start-up; until then a level-up pays its coins without a new wearable. The routine runs on
    // this object; like any coroutine lambda, it must not touch the factory's captures after its
    // first wait.
    using UnlockRoutine = std::function<engine::Routine(engine::SceneObject* panel, engine::Image* newItemImage)>;
    static void SetUnlockRoutine(UnlockRoutine routine) { unlockRoutine_ = std::move(routine); }

    void OnUpdate() override;

private:
    // Start-up wiring, not game state: it survives the resets between runs and tests.
    inline static UnlockRoutine unlockRoutine_;
};

}  // namespace pet
