#pragma once

namespace engine {
class Engine;
}

// Build index 1: the wardrobe. The dressing room with the turtle large on its stage, the part
// controls, the properties and colours panel, the five wear tabs over the inventory, the colour
// unlock dialog, the random-wearable offers and the way home.
void BuildWardrobeScene(engine::Engine& engine);
