#include "home/Buy.h"

#include "foundation/SaveKeys.h"
#include "home/UISpawner.h"
#include "pet/Stats.h"
#include "platform/core/Engine.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/UiSystem.h"

namespace home {

void Buy::BuyItem(const std::string& name, int id, int price) {
    if (pet::Stats::money < static_cast<float>(price)) return;
    engine::SaveStore& store = engine::SaveStore::Current();
    const std::string key = foundation::SaveKeys::ItemCount(name, id);
    store.SetInt(key, store.GetInt(key) + 1);
    // Rebuilt in one go so every button shows the new count straight away.
    if (home::UISpawner* spawner = home::UISpawner::Instance()) spawner->StartCategoryList(name, true);
    pet::Stats::money -= static_cast<float>(price);
}

void Buy::BuyColor(int color) {
    // Strictly more than the price: a balance of exactly 50 keeps the colour locked.
    if (pet::Stats::money <= 50.0f) return;
    engine::SaveStore::Current().SetInt(foundation::SaveKeys::RoomColorBought(color), 1);
    pet::Stats::money -= 50.0f;
    if (engine::SceneObject* pressed = engine::UiSystem::SelectedObject()) GetEngine().Destroy(pressed);
}

}  // namespace home
