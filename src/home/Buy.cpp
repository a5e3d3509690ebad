#include "home/Buy.h"

#include "foundation/SaveKeys.h"
#include "home/UISpawner.h"
#include "pet/Stats.h"
#include "platform/core/Engine.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/UiSystem.h"

namespace home {

namespace keys = foundation::SaveKeys;

namespace {

// The coins and what they bought go to the save together: a game closed right after a purchase
// must neither keep the item without having paid nor have paid without the item. The balance in
// play follows only once the save has both.
bool Pay(float price, const std::string& key, int newValue) {
    engine::SaveStore& store = engine::SaveStore::Current();
    engine::SaveStore::Transaction purchase(store);
    store.SetInt(key, newValue);
    store.SetFloat(keys::kMoney, pet::Stats::money - price);
    if (!purchase.Commit()) return false;
    pet::Stats::money -= price;
    return true;
}

}  // namespace

void Buy::BuyItem(const std::string& name, int id, int price) {
    if (pet::Stats::money < static_cast<float>(price)) return;
    const std::string key = keys::ItemCount(name, id);
    if (!Pay(static_cast<float>(price), key, engine::SaveStore::Current().GetInt(key) + 1)) return;
    // Rebuilt in one go so every button shows the new count straight away.
    if (home::UISpawner* spawner = home::UISpawner::Instance()) spawner->StartCategoryList(name, true);
}

void Buy::BuyColor(int color) {
    // Strictly more than the price: a balance of exactly 50 keeps the colour locked.
    if (pet::Stats::money <= 50.0f) return;
    if (!Pay(50.0f, keys::RoomColorBought(color), 1)) return;
    if (engine::SceneObject* pressed = engine::UiSystem::SelectedObject()) GetEngine().Destroy(pressed);
}

}  // namespace home
