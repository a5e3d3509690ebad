#include "home/TurtleLook.h"

#include "foundation/SaveKeys.h"
#include "pet/TurtleOutfit.h"
#include "platform/storage/SaveStore.h"

#include <algorithm>

namespace home {

namespace keys = foundation::SaveKeys;

void TurtleLook::OnStart() {
    LoadOutFit();
    LoadStains();
}

void TurtleLook::LoadOutFit() { pet::TurtleOutfit::Dress(parts, catalogueManager); }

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
