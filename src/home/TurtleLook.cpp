#include "home/TurtleLook.h"

#include "foundation/SaveKeys.h"
#include "home/ColorsManager.h"
#include "pet/CatalogueManager.h"
#include "platform/resources/Resources.h"
#include "platform/storage/SaveStore.h"

#include <algorithm>

namespace home {

namespace keys = foundation::SaveKeys;

void TurtleLook::OnStart() {
    LoadOutFit();
    LoadStains();
}

void TurtleLook::LoadOutFit() {
    const engine::SaveStore& store = engine::SaveStore::Current();
    const home::ColorsManager* palette = home::ColorsManager::Instance();
    for (const auto& ref : parts) {
        engine::SceneObject* part = ref.Get();
        if (!part) continue;
        auto* renderer = part->GetComponent<engine::SpriteRenderer>();
        const std::string colorKey = keys::PartColor(part->name);
        if (renderer && palette && store.HasKey(colorKey)) {
            const int index = store.GetInt(colorKey);
            if (index >= 0 && static_cast<std::size_t>(index) < palette->colors.size())
                renderer->color = palette->colors[static_cast<std::size_t>(index)];
        }
    }
    for (const auto& ref : parts) {
        engine::SceneObject* part = ref.Get();
        if (!part) continue;
        auto* renderer = part->GetComponent<engine::SpriteRenderer>();
        if (!renderer || !catalogueManager || !store.HasKey(part->name)) continue;
        const int id = store.GetInt(part->name);
        if (id < 0 || static_cast<std::size_t>(id) >= catalogueManager->wears.size()) continue;
        renderer->sprite = engine::Resources::LoadSprite(catalogueManager->wears[static_cast<std::size_t>(id)].sprite);
    }
}

void TurtleLook::LoadStains() {
    const float dirt = std::min(engine::SaveStore::Current().GetFloat(keys::kStains), 1.0f);
    for (const auto& ref : stains)
        if (engine::SpriteRenderer* s = ref.Get()) s->color.a += dirt;
}

void TurtleLook::SaveStains() {
    if (stains.empty()) return;
    if (engine::SpriteRenderer* first = stains.front().Get())
        engine::SaveStore::Current().SetFloat(keys::kStains, first->color.a);
}

// Not clamped on purpose: the step that crosses 1 (or 0) stays, and the next meal (or scrub)
// sees it past the bound and does nothing.
void TurtleLook::OnEat() {
    for (const auto& ref : stains)
        if (engine::SpriteRenderer* s = ref.Get(); s && s->color.a < 1.0f) s->color.a += 0.1f;
    SaveStains();
}

void TurtleLook::OnCleaning() {
    for (const auto& ref : stains)
        if (engine::SpriteRenderer* s = ref.Get(); s && s->color.a > 0.0f) s->color.a -= 0.005f;
    SaveStains();
}

}  // namespace home
