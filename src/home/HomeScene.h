#pragma once

#include <functional>

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine
namespace pet {
class Stats;
class UIController;
}  // namespace pet
namespace foundation {
class Audio;
}
namespace home {
class PanelBackKey;
}

// Build index 0: the home scene. It builds the pet's core and its first screen: the launch's
// Timer, Stats, the need bars, the level badge and panels, the coin balance, sound and mute.
void BuildHomeScene(engine::Engine& engine);

// What the first screen hands to the rest of the home scene (menus, rooms, the turtle).
struct HomeFirstScreen {
    engine::SceneObject* canvas = nullptr;
    pet::Stats* stats = nullptr;
    pet::UIController* hud = nullptr;
    foundation::Audio* audio = nullptr;
    home::PanelBackKey* panels = nullptr;  // every panel is added to it, so the back key closes it
};

// The rest of the home scene plugs in here once at start-up; BuildHomeScene calls it last.
using HomeContentBuilder = std::function<void(engine::Engine&, const HomeFirstScreen&)>;
void SetHomeContentBuilder(HomeContentBuilder builder);
