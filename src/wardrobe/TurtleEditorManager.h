#pragma once

#include "foundation/StaticInstance.h"
#include "home/InUseMarks.h"
#include "home/MissingCoins.h"
#include "pet/WearDefinition.h"
#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"
#include "platform/resources/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>
#include <vector>

namespace pet {
class CatalogueManager;
}

namespace wardrobe {

// Runs the wardrobe: the five wear tabs and their inventory, wearing and taking off, the body
// parts with their property buttons and colours, the colour unlock dialog, and the random
// wearable. Every choice goes to the save at once, so the home turtle wears it next time.
class TurtleEditorManager : public foundation::StaticInstance<TurtleEditorManager> {
public:
    int price = 250;  // coins for one part colour
    engine::Ref<engine::SceneObject> PropertiesPanel;
    engine::Ref<engine::Text> money;
    engine::Ref<engine::SceneObject> UnlockPanel;
    engine::Ref<engine::Image> ObjectToUnlock;
    engine::Ref<engine::Button> Yes;
    engine::Ref<engine::Button> No;
    engine::Ref<engine::Button> Free;
    engine::Template emptyButton;  // property buttons and colour buttons
    std::vector<engine::SpritePtr> resources;  // the property icons of the part being edited
    std::string PartName;
    std::vector<engine::Ref<engine::Button>> tabs;
    engine::Ref<engine::SceneObject> grid;
    engine::Color selectedColor = engine::Color::White();
    engine::Color unselectedColor = engine::Color::White();
    engine::Template buttonToSpawn;  // inventory buttons
    engine::SpritePtr removeWearSprite;
    const pet::CatalogueManager* wearManager = nullptr;
    engine::Ref<engine::SceneObject> unlockedItemPanel;
    engine::Ref<engine::Image> itemSprite;
    // The mark on the colour the part being edited wears (its badge is scene data).
    home::InUseMarks inUse;
    // The dialog's note of the coins a colour is short (scene data), shown as at home.
    engine::Ref<home::MissingCoins> missingCoins;

    void OnStart() override;
    void OnUpdate() override;

    void ChangeTab(const std::string& category);
    void FillInventory(const std::string& category);
    void PickWear(engine::SpritePtr sprite, const std::string& Category, int ID);
    void RemoveWear(const std::string& Category);
    void PickPart();
    engine::Routine OpenColorsPanel(bool animation);
    void PickColor(int colorID, engine::SceneObject* part);
    void UnlockColor(const std::string& part, int ID);
    void ClearButtonListeners();
    void Buy(int priceToPay, const std::string& part, int ID, const std::string& type);
    void Cancel();
    void StartUnlockAdd(const std::string& part, int ID, const std::string& type);
    void UnlockForFree();
    void StartUnlockNewRandomItem();
    void UnlockHandler();
    engine::Routine UnlockNewRandomItem();
    void Exit();

private:
    engine::Routine LateStart();
    // The inventory of the tab on show built again from the owned list as it is now.
    void RefillInventory();
    void PlayClick() const;
    int ColorInUse() const;
    void PlaySpawn() const;
    engine::SceneObject& SpawnUnder(const engine::Template& source, engine::SceneObject* parent,
                                    const std::string& name, engine::SpritePtr sprite);

    std::string partHold;
    int IDHold = 0;
    std::string typeHold;
    // The wearables the last random unlock found not owned yet (working state of that draw).
    std::vector<pet::WearDefinition> notUnlockedItems;
    float shownMoney_ = -1.0f;  // the balance last written into `money`, so idle frames format nothing
    bool moneyShown_ = false;
    std::string shownCategory_ = "hat";  // the category the inventory lists
};

}  // namespace wardrobe
