#include "home/UnlockNewItems.h"


#include "foundation/SaveKeys.h"
#include "foundation/SceneAds.h"
#include "foundation/Utilities.h"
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
    // The cloud's list arrives frames later, so it never changes this draw; it only brings the
    // shared list up to date for the wardrobe.
    pet::WearData::LoadData();

    notUnlockedItems.clear();
    if (wearManager) notUnlockedItems = wearManager->wears;
    for (const std::string& piece : foundation::Utilities::Split(pet::WearData::ownedIDs, '|')) {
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
    if (foundation::SceneAds* ads = foundation::SceneAds::Instance()) ads->UnlockNewItem = false;
    pet::WearData::UnlockNewItem(won.ID);
}

}  // namespace home
