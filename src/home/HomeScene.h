#pragma once

namespace engine {
class Engine;
}

// Build index 0: the home scene. For now the pet's core and its heads-up display: the need
// bars, the level number and its panel, the coin balance, and the launch's Timer.
void BuildHomeScene(engine::Engine& engine);
