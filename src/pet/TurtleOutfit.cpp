/*
 * Builds the turtle's parts and wear slots as child objects and dresses them from the save.
 * AddPart and AddSlots collect what they create in `parts`, and OnStart hands that list to Dress,
 * so a part has to be added before then to be dressed by it. An object's name links it to its
 * saved colour and wearable.
 */
#include "pet/TurtleOutfit.h"

#include "foundation/SaveKeys.h"
#include "pet/CatalogueManager.h"
#include "pet/OutfitPalette.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/storage/SaveStore.h"

namespace pet {

using engine::Ref;
using engine::SceneObject;
using engine::SpriteRenderer;

void TurtleOutfit::OnStart() { Dress(parts, CatalogueManager::Shared()); }

void TurtleOutfit::Dress(const std::vector<Ref<SceneObject>>& parts, const CatalogueManager* catalogue) {
    const engine::SaveStore& store = engine::SaveStore::Current();
    for (const Ref<SceneObject>& ref : parts) {
        SceneObject* part = ref.Get();
        if (!part) continue;
        auto* renderer = part->GetComponent<SpriteRenderer>();
        if (!renderer) continue;
        const std::string colorKey = foundation::SaveKeys::PartColor(part->name);
        // A missing key or an index outside the palette leaves the colour the renderer already
        // has.
        if (store.HasKey(colorKey))
            if (const auto colour = OutfitPalette::At(store.GetInt(colorKey))) renderer->color = *colour;
        // The part's own name is the key of its wearable's ID, which is also the position in
        // `wears`.
        if (!catalogue || !store.HasKey(part->name)) continue;
        const int id = store.GetInt(part->name);
        // -1 is an empty slot; anything past the catalogue is a save from another version.
        if (id < 0 || static_cast<std::size_t>(id) >= catalogue->wears.size()) continue;
        renderer->sprite = engine::Resources::LoadSprite(catalogue->wears[static_cast<std::size_t>(id)].sprite);
    }
}

SceneObject& TurtleOutfit::AddPart(SceneObject& parent, const std::string& name, engine::SpritePtr sprite,
                                   int order) {
    SceneObject& o = parent.CreateChild(name);
    o.AddComponent<SpriteRenderer>(std::move(sprite), order)->color = OutfitPalette::Unpainted(name);
    parts.emplace_back(&o);
    return o;
}

void TurtleOutfit::AddSlots(SceneObject& parent, std::span<const Slot> slots, int firstOrder) {
    int order = firstOrder;
    for (const Slot& slot : slots) {
        SceneObject& o = parent.CreateChild(slot.name);
        o.transform.SetLocalPosition(slot.at);
        // Both axes get the same factor, so pictures keep their proportions: an `across` of 2.56
        // gives a scale of 2.
        o.transform.SetLocalScale({slot.across / 1.28f, slot.across / 1.28f, 1.0f});
        // Slots start without a picture, and later ones get higher orders: from 5, three slots get
        // 5, 6 and 7.
        o.AddComponent<SpriteRenderer>(nullptr, order++);
        parts.emplace_back(&o);
    }
}

}  // namespace pet
