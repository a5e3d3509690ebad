#include "home/ButtonItemController.h"

#include "foundation/AdButton.h"
#include "foundation/SaveKeys.h"
#include "foundation/SceneAds.h"
#include "home/Buy.h"
#include "home/Item.h"
#include "home/ItemDetails.h"
#include "home/MissingCoins.h"
#include "home/RoomManager.h"
#include "home/UISpawner.h"
#include "pet/Purchase.h"
#include "pet/Stats.h"
#include "platform/core/Engine.h"
#include "platform/resources/Resources.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Button.h"

#include <string>
#include <utility>

namespace home {

namespace {

// The menu's own note, the one the list's buttons share.
MissingCoins* ShopNote() {
    const UISpawner* spawner = UISpawner::Instance();
    engine::SceneObject* panel = spawner ? spawner->Panel.Get() : nullptr;
    return panel ? panel->GetComponent<MissingCoins>() : nullptr;
}

ItemDetails* ShopDetails() {
    const UISpawner* spawner = UISpawner::Instance();
    engine::SceneObject* panel = spawner ? spawner->Panel.Get() : nullptr;
    return panel ? panel->GetComponent<ItemDetails>() : nullptr;
}

}  // namespace

void ButtonItemController::OnStart() {
    if (!itemDefinition) return;
    const pet::ItemDefinition& item = *itemDefinition;
    const pet::Stats* stats = pet::Stats::Instance();
    // An item with ID n is sold from level n on.
    if (stats && stats->lvl < item.ID) isLocked = true;
    if (engine::Image* image = buttonImage.Get()) image->sprite = engine::Resources::LoadSprite(item.sprite);
    const char* category = pet::ItemCategoryName(item.category);
    if (engine::Text* amount = amountText.Get()) amount->text = std::to_string(HeldCount());
    if (!inShop) return;

    auto* button = Object().GetComponent<engine::Button>();
    if (item.unlockByAdd) {
        if (button) button->AddListener([this] { UnlockByAdd(); });
        if (engine::SceneObject* tag = adTag.Get()) tag->SetActive(true);
        Object().AddComponent<foundation::AdButton>()->offer = foundation::AdOffer::Item;
        return;
    }
    if (isLocked) {
        // A locked item still says what it is and the level that sells it.
        if (button)
            button->AddListener([item] {
                if (ItemDetails* details = ShopDetails()) details->Show(item, true);
            });
        if (engine::Image* image = buttonImage.Get()) image->sprite = engine::Resources::LoadSprite("lock");
        if (engine::Text* amount = amountText.Get()) amount->text.clear();
        if (engine::Text* level = unlockLevel.Get()) {
            level->SetKey("home.shop.unlocklevel", {std::to_string(item.ID)});
            if (engine::SceneObject* tag = level->Object().Parent()) tag->SetActive(true);
        }
        return;
    }
    if (engine::Text* price = priceText.Get()) price->text = std::to_string(item.price);
    if (engine::SceneObject* field = priceField.Get()) field->SetActive(true);
    if (button) {
        const std::string name = category;
        const int id = item.ID;
        const int price = item.price;
        engine::Ref<engine::SceneObject> pressed = &Object();
        button->AddListener([item, name, id, price, pressed] {
            // The first press shows what the item is; the next one on it buys.
            if (ItemDetails* details = ShopDetails(); details && !details->Shows(item)) {
                details->Show(item, false);
                return;
            }
            if (const int missing = pet::Purchase::CoinsMissing(static_cast<float>(price), pet::Stats::money); missing > 0) {
                if (MissingCoins* note = ShopNote()) note->Show(pressed.Get(), missing);
                return;
            }
            if (Buy* buy = Buy::Instance()) buy->BuyItem(name, id, price);
        });
    }
}

int ButtonItemController::HeldCount() const {
    if (!itemDefinition) return 0;
    return engine::SaveStore::Current().GetInt(
        foundation::SaveKeys::ItemCount(pet::ItemCategoryName(itemDefinition->category), itemDefinition->ID));
}

void ButtonItemController::Refresh() {
    if (!itemDefinition) return;
    const int held = HeldCount();
    if (!inShop && held <= 0) {
        GetEngine().Destroy(&Object());
        return;
    }
    // A locked shop button shows no amount at all.
    if (inShop && isLocked && !itemDefinition->unlockByAdd) return;
    if (engine::Text* amount = amountText.Get()) amount->text = std::to_string(held);
}

void ButtonItemController::PickItem() {
    Item* item = Item::Instance();
    if (!item || !itemDefinition) return;
    // A fridge button left over from before the last one was used hands out nothing.
    if (HeldCount() <= 0) {
        Refresh();
        return;
    }
    // The list brings its buttons in one at a time, and a press can land on one before it has
    // started and shown its picture: the item then brings its own.
    engine::SpritePtr sprite = buttonImage.Get() ? buttonImage->sprite : nullptr;
    if (!sprite) sprite = engine::Resources::LoadSprite(itemDefinition->sprite);
    if (engine::SpriteRenderer* r = item->Renderer()) r->sprite = std::move(sprite);
    item->currentItem = itemDefinition;
    const home::RoomManager* rooms = home::RoomManager::Instance();
    const int room = rooms ? rooms->roomID : 0;
    const home::UISpawner* spawner = home::UISpawner::Instance();
    // Room 4 hands out its items as food. Other rooms look up their category by room ID, and an
    // unknown name or index leaves the Item's category as it was.
    if (room == 4) {
        item->category = Item::Category::FoodCategory;
    } else if (spawner && room >= 0 && static_cast<std::size_t>(room) < spawner->roomCategoryName.size()) {
        if (auto parsed = Item::CategoryFromName(spawner->roomCategoryName[static_cast<std::size_t>(room)]))
            item->category = *parsed;
    }
    // Enabled last, once the item has its picture and definition; BuildItem leaves it off until
    // then.
    if (engine::BoxCollider* c = item->Collider()) c->SetEnabled(true);
}

void ButtonItemController::UnlockByAdd() {
    foundation::SceneAds* ads = foundation::SceneAds::Instance();
    if (!ads || !itemDefinition) return;
    // The reward is described before the ad is shown, so the manager knows what to pay.
    ads->currentItemName = pet::ItemCategoryName(itemDefinition->category);
    ads->currentItemID = itemDefinition->ID;
    ads->unlockItem = true;
    ads->ShowRewardedAdd();
}

}  // namespace home
