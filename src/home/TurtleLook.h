#pragma once

#include "foundation/Singleton.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/render/SpriteRenderer.h"

#include <vector>

namespace pet {
class CatalogueManager;
}  // namespace pet

namespace home {

// Dresses the home turtle as the wardrobe left it (a colour per body part, a wearable per slot)
// and keeps its stains: meals make it dirtier, scrubbing cleans it, and the dirt is saved.
class TurtleLook : public foundation::Singleton<TurtleLook> {
public:
    // Body parts and the five slot objects; each object's name is its key in the save.
    std::vector<engine::Ref<engine::SceneObject>> parts;
    // Their opacity is the dirt; the first one's is what gets saved.
    std::vector<engine::Ref<engine::SpriteRenderer>> stains;
    const pet::CatalogueManager* catalogueManager = nullptr;

    void OnStart() override;

    void LoadOutFit();
    void LoadStains();
    void OnEat();
    void OnCleaning();

private:
    void SaveStains();
};

}  // namespace home
