#pragma once

namespace engine {
class Engine;
}

// Every widget of the engine on one screen, until the game's own scenes take build index 0.
void BuildDemoScene(engine::Engine& engine);
// A landscape scene, to show the window turning (and Escape going back to build index 0).
void BuildLandscapeDemoScene(engine::Engine& engine);
