#pragma once

#include "foundation/StaticInstance.h"
#include "pet/ItemDefinition.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"
#include "platform/resources/Sprite.h"
#include "platform/ui/Button.h"

#include <array>
#include <string>
#include <vector>

namespace pet {
class CatalogueManager;
}

namespace home {

// The home menu: one panel, one scrolling list, filled with the fridge (the room's held items
// under a shop button), the shop (the room's categories), one category for sale, or in the
// games room the games. It also decides whether the turtle has the energy for a minigame.
class UISpawner : public foundation::StaticInstance<UISpawner> {
public:
    static constexpr std::size_t kRooms = 5;
    static constexpr std::size_t kColumns = 12;

    UISpawner();

    const pet::CatalogueManager* objectManager = nullptr;
    std::vector<pet::ItemDefinition> itemDefinitionArray;
    std::vector<engine::SpritePtr> gamesSprite;
    engine::SpritePtr shopCartSprite;
    engine::Ref<engine::SceneObject> Panel;
    engine::Template emptyButton;
    engine::Template buyItemButton;
    engine::Ref<engine::Button> loadPreviousPanelButton;
    engine::Ref<engine::SceneObject> scrollRectTransform;
    std::vector<engine::SpritePtr> resources;
    std::vector<std::string> categoryName;
    std::vector<std::string> roomCategoryName;
    std::array<std::array<std::string, kColumns>, kRooms> allCategories;

    void OpenPanelListener();
    engine::Routine SpawnItemsToFridge(int RoomID);
    void SpawnGamesButton();
    engine::Routine OpenShopButton(int ID);
    engine::Routine OpenCategoryButton(std::string name, bool reload);
    void LoadScene(int scene);
    engine::SceneObject& SpawnButton(const engine::Template& button, engine::SpritePtr sprite);

    // Every list build stops the one still filling, so one list at a time fills the container.
    void StartFridgeList(int roomID);
    void StartShopList(int roomID);
    void StartCategoryList(const std::string& name, bool reload);
    // After a count changed under the list showing: every item button shows what is held now,
    // and a fridge button of an item used up goes.
    void RefreshItemButtons();

private:
    void PlayClick() const;
    void PlaySpawn() const;
    void ClearList();
    void HideItemDetails();
};

}  // namespace home
