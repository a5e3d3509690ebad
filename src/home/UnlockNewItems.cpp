#include "home/UnlockNewItems.h"

#include "foundation/SaveKeys.h"
#include "home/UISpawner.h"
#include "pet/CatalogueManager.h"
#include "pet/WearData.h"
#include "platform/core/Random.h"
#include "platform/resources/Resources.h"
#include "platform/storage/SaveStore.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace home {

void UnlockNewItems::OnStart() {
    if (const home::UISpawner* spawner = home::UISpawner::Instance()) wearManager = spawner->objectManager;
}

engine::Routine UnlockNewItems::UnlockNewRandomItem(engine::Ref<engine::SceneObject> unlockedItemPanel,
                                                    engine::Ref<engine::Image> itemImage) {
    co_await engine::EndOfFrame();
    engine::SaveStore& store = engine::SaveStore::Current();
    if (!store.HasKey(foundation::SaveKeys::kOwnedIDs)) store.SetString(foundation::SaveKeys::kOwnedIDs, "0");
    pet::WearData::ownedIDs = store.GetString(foundation::SaveKeys::kOwnedIDs);
    // A signed-in player would also ask the cloud for its list here; its answer never changes
    // this draw, and until accounts exist every player is signed out.

    notUnlockedItems.clear();
    if (wearManager) notUnlockedItems = wearManager->wears;
    const std::string_view owned = pet::WearData::ownedIDs;
    std::size_t start = 0;
    while (start <= owned.size()) {
        std::size_t bar = owned.find('|', start);
        if (bar == std::string_view::npos) bar = owned.size();
        const std::string_view piece = owned.substr(start, bar - start);
        start = bar + 1;
        if (piece.empty()) continue;
        int n = -1;
        std::from_chars(piece.data(), piece.data() + piece.size(), n);
        auto it = std::find_if(notUnlockedItems.begin(), notUnlockedItems.end(),
                               [n](const pet::WearDefinition& w) { return w.ID == n; });
        if (it != notUnlockedItems.end()) notUnlockedItems.erase(it);
    }

    if (notUnlockedItems.empty()) {
        // Everything is owned: the panel still opens, now and at every later level-up, with the
        // coins the level paid in the prize's place. Nothing of the panel is taken away, since
        // the picture's parent may be the panel itself.
        if (engine::Image* image = itemImage.Get()) image->sprite = allOwnedSprite;
        co_await engine::NextFrame();
        if (engine::SceneObject* panel = unlockedItemPanel.Get()) panel->SetActive(true);
        co_return;
    }
    const int index = engine::Random::Range(0, static_cast<int>(notUnlockedItems.size()));
    const pet::WearDefinition won = notUnlockedItems[static_cast<std::size_t>(index)];
    if (engine::SceneObject* panel = unlockedItemPanel.Get()) panel->SetActive(true);
    if (engine::Image* image = itemImage.Get()) image->sprite = engine::Resources::LoadSprite(won.sprite);
    // The ad manager's pending wardrobe unlock would be cleared here once ads exist.
    pet::WearData::UnlockNewItem(won.ID);
}

}  // namespace home
