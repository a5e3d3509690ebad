#include "home/Buy.h"

#include "foundation/SaveKeys.h"
#include "home/UISpawner.h"
#include "pet/Purchase.h"
#include "pet/Stats.h"
#include "platform/core/Engine.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/UiSystem.h"

#include <cmath>
#include <limits>

namespace home {

namespace keys = foundation::SaveKeys;

void Buy::BuyItem(const std::string& name, int id, int price) {
    if (pet::Stats::money < static_cast<float>(price)) return;
    const std::string key = keys::ItemCount(name, id);
    const int held = engine::SaveStore::Current().GetInt(key);
    // A count at the top of its range takes no more: the coins are not paid for nothing.
    if (held == std::numeric_limits<int>::max()) return;
    if (!pet::Purchase::Pay(static_cast<float>(price), key, held + 1)) return;
    // Rebuilt in one go so every button shows the new count straight away.
    if (home::UISpawner* spawner = home::UISpawner::Instance()) spawner->StartCategoryList(name, true);
}

bool Buy::BuyColor(int color) {
    // Strictly more than the price: a balance of exactly 50 keeps the colour locked.
    if (pet::Stats::money <= kColorPrice) return false;
    if (!pet::Purchase::Pay(kColorPrice, keys::RoomColorBought(color), 1)) return false;
    if (engine::SceneObject* pressed = engine::UiSystem::SelectedObject()) GetEngine().Destroy(pressed);
    return true;
}

int Buy::CoinsMissingForColor(float balance) {
    if (balance > kColorPrice) return 0;
    return static_cast<int>(std::floor(kColorPrice - balance)) + 1;
}

}  // namespace home
