/*
 * Dresses the turtle from the save as the scene starts: each slot object's name is also the save
 * key of what is worn there. A slot with no key, renderer or valid number keeps the sprite it has.
 */
#include "minigames/dinghy/DinghyTurtleOutfit.h"

#include "pet/CatalogueManager.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/storage/SaveStore.h"

using namespace engine;

void DinghyTurtleOutfit::OnStart() {
    const SaveStore& store = SaveStore::Current();
    const pet::CatalogueManager* catalogue = pet::CatalogueManager::Shared();
    if (!catalogue) return;
    for (const Ref<SceneObject>& ref : slots) {
        SceneObject* slot = ref.Get();
        if (!slot || !store.HasKey(slot->name)) continue;
        auto* renderer = slot->GetComponent<SpriteRenderer>();
        const int id = store.GetInt(slot->name);
        // -1 is an empty slot; anything past the catalogue is a save from another version.
        if (!renderer || id < 0 || static_cast<std::size_t>(id) >= catalogue->wears.size()) continue;
        // The saved number is used as a position in wears, not compared with an item's ID.
        renderer->sprite = Resources::LoadSprite(catalogue->wears[static_cast<std::size_t>(id)].sprite);
    }
}
