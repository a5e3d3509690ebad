/*
 * Fills one scrolling list with buttons for the room on show. Opening the panel leads to the items
 * owned, from there to the shop's categories and on to one category's items; the games room gets
 * its game buttons instead. The item and category lists are routines that pause between buttons,
 * and the Start methods stop the previous fill before beginning another. They share categoryName,
 * which the list of owned items writes and the category list reads, so the first must run before
 * the second.
 */
#include "home/UISpawner.h"

#include "foundation/Audio.h"
#include "foundation/SaveKeys.h"
#include "foundation/Utilities.h"
#include "home/ButtonItemController.h"
#include "home/ItemDetails.h"
#include "home/RoomManager.h"
#include "home/StatsInfo.h"
#include "pet/CatalogueManager.h"
#include "pet/Stats.h"
#include "platform/core/Engine.h"
#include "platform/resources/Resources.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace home {

namespace keys = foundation::SaveKeys;

// One row per room ID, names packed to the left: the first empty string ends a row. A column
// number is also the number of that category's picture in the shop, so reordering names here would
// mismatch the pictures.
UISpawner::UISpawner() {
    allCategories[0] = {"fruit", "vege", "bread", "candy", "lolipop", "chocolate",
                        "cake", "coffee", "shakes", "burito", "smoothie", "spicy"};
    allCategories[1] = {"soap", "sponge", "brush", "toothbrush", "", "", "", "", "", "", "", ""};
    allCategories[2] = {"lamp", "", "", "", "", "", "", "", "", "", "", ""};
    allCategories[3] = {"foodCatch", "JumpUp", "Skate", "", "", "", "", "", "", "", "", ""};
    allCategories[4] = {"pils", "potions", "", "", "", "", "", "", "", "", "", ""};
}

void UISpawner::PlayClick() const {
    if (foundation::Audio* audio = foundation::Audio::Instance()) audio->PlaySound(audio->clickSound);
}

void UISpawner::PlaySpawn() const {
    if (foundation::Audio* audio = foundation::Audio::Instance()) audio->PlaySound(audio->buttonSpawnSound);
}

void UISpawner::HideItemDetails() {
    if (engine::SceneObject* panel = Panel.Get())
        if (auto* details = panel->GetComponent<ItemDetails>()) details->Hide();
}

void UISpawner::ClearList() { foundation::Utilities::DestroyChildrens(scrollRectTransform.Get()); }

// Adds a copy of the template to the list. A null sprite leaves the template's own picture, which
// is how the item buttons are made.
engine::SceneObject& UISpawner::SpawnButton(const engine::Template& button, engine::SpritePtr sprite) {
    engine::SpawnOptions where;
    where.parent = scrollRectTransform.Get();
    engine::SceneObject& copy = GetEngine().Spawn(button, where);
    if (sprite)
        if (auto* b = copy.GetComponent<engine::Button>())
            if (engine::Image* image = b->TargetGraphic()) image->sprite = std::move(sprite);
    return copy;
}

// The running fill is stopped first, because a paused one would wake later and add its remaining
// buttons to the new list.
void UISpawner::StartFridgeList(int roomID) {
    StopAllRoutines();
    StartRoutine(SpawnItemsToFridge(roomID));
}

void UISpawner::StartShopList(int roomID) {
    StopAllRoutines();
    StartRoutine(OpenShopButton(roomID));
}

void UISpawner::StartCategoryList(const std::string& name, bool reload) {
    StopAllRoutines();
    StartRoutine(OpenCategoryButton(name, reload));
}

// Updates the buttons in place, without a rebuild. Children marked for removal are still in the
// list for the moment and are skipped.
void UISpawner::RefreshItemButtons() {
    engine::SceneObject* list = scrollRectTransform.Get();
    if (!list) return;
    for (engine::SceneObject* child : list->Children())
        if (!child->IsRemoved())
            if (auto* controller = child->GetComponent<home::ButtonItemController>()) controller->Refresh();
}

void UISpawner::OpenPanelListener() {
    if (engine::SceneObject* panel = Panel.Get()) panel->SetActive(true);
    // Drops what an earlier visit left on the back button, so it cannot lead into the list of
    // another room.
    if (engine::Button* back = loadPreviousPanelButton.Get()) back->RemoveAllListeners();
    ClearList();
    const RoomManager* rooms = RoomManager::Instance();
    const int room = rooms ? rooms->roomID : 0;
    // The games room owns no items, so its buttons are spawned at once rather than by a routine.
    // An earlier fill must still be stopped here, since no Start method is called on this path.
    if (room == 3) {
        StopAllRoutines();
        SpawnGamesButton();
        return;
    }
    StartFridgeList(room);
}

engine::Routine UISpawner::SpawnItemsToFridge(int RoomID) {
    ClearList();
    HideItemDetails();
    engine::SceneObject& shop = SpawnButton(emptyButton, shopCartSprite);
    shop.name = "ShopButton";
    if (auto* b = shop.GetComponent<engine::Button>())
        b->AddListener([this, RoomID] {
            PlayClick();
            StartShopList(RoomID);
        });
    // A negative ID becomes a huge row and fails the kRooms test, so the names stay empty and only
    // the shop button appears.
    const auto row = static_cast<std::size_t>(RoomID);
    categoryName.assign(kColumns, "");
    for (std::size_t c = 0; c < kColumns && row < kRooms; ++c) categoryName[c] = allCategories[row][c];

    const engine::SaveStore& store = engine::SaveStore::Current();
    // Ends at the first empty name: for room 1 it reads soap, sponge, brush and toothbrush, then
    // stops at column 4.
    for (std::size_t c = 0; c < kColumns && c < categoryName.size() && !categoryName[c].empty(); ++c) {
        const std::string name = categoryName[c];
        itemDefinitionArray.clear();
        if (objectManager) {
            const auto array = objectManager->GetArray(name);
            itemDefinitionArray.assign(array.begin(), array.end());
        }
        // The loop walks a local copy because the member is shared with the category list and
        // could be refilled during a wait.
        const std::vector<pet::ItemDefinition> items = itemDefinitionArray;
        for (std::size_t j = 0; j < items.size(); ++j) {
            // Items the player has none of are passed over without a wait, so they cause no gap in
            // the pacing. The count is stored by category name and position, from 0.
            if (store.GetInt(keys::ItemCount(name, static_cast<int>(j))) <= 0) continue;
            engine::SceneObject& button = SpawnButton(buyItemButton, nullptr);
            button.name = name + std::to_string(j);  // input files click list buttons by name
            auto* controller = button.GetComponent<home::ButtonItemController>();
            if (controller) controller->itemDefinition = items[j];
            // Held as a Ref and checked at the press, since the button may lack a controller.
            engine::Ref<home::ButtonItemController> pick = controller;
            if (auto* b = button.GetComponent<engine::Button>())
                b->AddListener([this, pick] {
                    PlayClick();
                    if (home::ButtonItemController* p = pick.Get()) p->PickItem();
                });
            PlaySpawn();
            co_await engine::Wait(0.02f);
        }
    }
}

engine::Routine UISpawner::OpenShopButton(int ID) {
    if (engine::Button* back = loadPreviousPanelButton.Get()) {
        // The old listeners go first, or one press would also perform the step of the list shown
        // before. Back from here returns to the owned items of the same room.
        back->RemoveAllListeners();
        back->AddListener([this] { PlayClick(); });
        back->AddListener([this] { StopAllRoutines(); });
        back->AddListener([this, ID] { StartFridgeList(ID); });
    }
    ClearList();
    HideItemDetails();
    const auto room = static_cast<std::size_t>(ID);
    const std::string folder = room < roomCategoryName.size() ? "Buttons/" + roomCategoryName[room] : "Buttons/";
    // This load serves to count the pictures. The loop then loads them again by number, so that
    // picture i is sure to stand for column i whatever order the folder came in.
    resources = engine::Resources::LoadAllSprites(folder);
    const std::size_t count = resources.size();
    for (std::size_t i = 0; i < count; ++i) {
        resources[i] = engine::Resources::LoadSprite(folder + "/" + std::to_string(i));
        engine::SceneObject& button = SpawnButton(emptyButton, resources[i]);
        button.name = "Category" + std::to_string(i);
        // The picture alone does not say what a category sells.
        for (engine::SceneObject* tag : button.Children())
            if (tag->name == "NameTag" && i < categoryName.size() && !categoryName[i].empty()) {
                // In room 0, picture 0 gets the key "home.category.fruit". A picture with no named
                // column leaves its tag untouched.
                if (auto* text = tag->GetComponentInChildren<engine::Text>(true)) text->SetKey("home.category." + categoryName[i]);
                tag->SetActive(true);
            }
        if (auto* b = button.GetComponent<engine::Button>())
            b->AddListener([this, i] {
                PlayClick();
                // Column i of the row the last fridge list read.
                StartCategoryList(i < categoryName.size() ? categoryName[i] : std::string(), false);
            });
        PlaySpawn();
        co_await engine::Wait(0.02f);
    }
}

// Lists the whole category, owned or not, and marks the buttons as shop ones. Back asks for the
// room at the moment of the press, as this routine is given only a category name. A name the
// catalogue has nothing for gives an empty list.
engine::Routine UISpawner::OpenCategoryButton(std::string name, bool reload) {
    if (engine::Button* back = loadPreviousPanelButton.Get()) {
        back->RemoveAllListeners();
        back->AddListener([this] { PlayClick(); });
        back->AddListener([this] { StopAllRoutines(); });
        back->AddListener([this] {
            const RoomManager* rooms = RoomManager::Instance();
            StartShopList(rooms ? rooms->roomID : 0);
        });
    }
    ClearList();
    // A purchase rebuilds the list under the item still shown, so the next press buys another.
    if (!reload) HideItemDetails();
    itemDefinitionArray.clear();
    if (objectManager) {
        const auto array = objectManager->GetArray(name);
        itemDefinitionArray.assign(array.begin(), array.end());
    }
    const std::vector<pet::ItemDefinition> items = itemDefinitionArray;
    for (const pet::ItemDefinition& item : items) {
        engine::SceneObject& button = SpawnButton(buyItemButton, nullptr);
        button.name = name + std::to_string(item.ID);
        // The controller is filled before the first wait below, so the button is not left on show
        // for a frame without its item.
        if (auto* controller = button.GetComponent<home::ButtonItemController>()) {
            controller->inShop = true;
            controller->itemDefinition = item;
        }
        // A reload skips the waits and puts the full list back in one go, so the buttons do not
        // trickle in again after a purchase.
        if (reload) {
            PlaySpawn();
            continue;
        }
        co_await engine::Wait(0.02f);
        PlaySpawn();
    }
}

void UISpawner::SpawnGamesButton() {
    for (std::size_t i = 0; i < gamesSprite.size(); ++i) {
        engine::SceneObject& button = SpawnButton(emptyButton, gamesSprite[i]);
        // Game scenes start at 2 in picture order: the first picture opens scene 2 and is named
        // "Game2", the third opens scene 4.
        const int scene = static_cast<int>(i) + 2;
        button.name = "Game" + std::to_string(scene);
        if (auto* b = button.GetComponent<engine::Button>()) b->AddListener([this, scene] { LoadScene(scene); });
    }
}

void UISpawner::LoadScene(int scene) {
    const pet::Stats* stats = pet::Stats::Instance();
    // Energy must be above 10, so exactly 10 is refused, and so is a scene without Stats.
    if (stats && stats->energy > 10.0f) {
        GetEngine().LoadScene(scene);
        return;
    }
    home::StatsInfo* info = home::StatsInfo::Instance();
    // Pop-up 3 is the energy one. It is not started while a pop-up is already up, so repeated
    // presses do not stack them.
    if (info && !info->alreadyActive) info->ShowInfo(3);
}

}  // namespace home
