#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Vector3.h"
#include "platform/resources/Sprite.h"

#include <span>
#include <string>
#include <vector>

namespace pet {

class CatalogueManager;

// Dresses a turtle as the wardrobe left it: each body part takes its saved palette colour and each
// wear slot the sprite of its saved wearable. Part and slot objects are named after their save keys
// ("shell", "hat", ...), so any scene's turtle is dressed the same way whatever its art.
class TurtleOutfit : public engine::Component {
public:
    // Body parts and wear slots together; a name without a saved value keeps its scene look.
    std::vector<engine::Ref<engine::SceneObject>> parts;

    void OnStart() override;

    static void Dress(const std::vector<engine::Ref<engine::SceneObject>>& parts, const CatalogueManager* catalogue);

    // A body part drawn in tinted art, unpainted until the save says otherwise.
    engine::SceneObject& AddPart(engine::SceneObject& parent, const std::string& name, engine::SpritePtr sprite,
                                 int order);
    // Empty wear slots under `parent`, drawn from `firstOrder` on in the order given.
    struct Slot {
        const char* name;
        engine::Vector3 at;
        float across;  // units: wear art is 128 px wide
    };
    void AddSlots(engine::SceneObject& parent, std::span<const Slot> slots, int firstOrder);
};

}  // namespace pet
