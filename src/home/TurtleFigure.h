#pragma once

#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"
#include "platform/resources/Sprite.h"

#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

// The turtle as every scene draws it: the colourable body parts, the cheeks, the normal eyes and
// mouth, and the five wear slots, all children of `turtle`. Part and slot objects carry the names
// the save uses ("shell", "hat", ...), so the outfit loader dresses any of them.
struct TurtleFigure {
    // tail, legs, shell, body, head, then the slots scarf, shield, teddy, glasses, hat.
    std::vector<engine::Ref<engine::SceneObject>> parts;
    engine::SceneObject* eyes = nullptr;
    engine::SceneObject* mouth = nullptr;

    // `palette` gives the scene's own colours, for a turtle nobody has painted yet.
    static TurtleFigure Build(engine::SceneObject& turtle, const std::vector<engine::Color>& palette);

    // A child drawn with `sprite` at `order`. Offsets are pixels of the turtle's art, y down; a
    // hundred of them make one of the turtle's own units.
    static engine::SceneObject& AddPart(engine::SceneObject& parent, const std::string& name, engine::SpritePtr sprite,
                                        int order, engine::Vector2 offsetPx = {}, float scale = 1.0f);
};
