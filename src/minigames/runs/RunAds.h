#pragma once

#include <functional>

class MinigamesManager;

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

// A minigame scene's ads: the jackpot button shows a rewarded ad when one is ready, and the
// watched ad starts the run's jackpot; with no ad to show the button starts it at once. Once per
// run. The interstitial at game over needs nothing more than this.
void AddRunAds(engine::Engine& engine, MinigamesManager& manager, engine::SceneObject& jackpotButton);
// The same for a run whose wheel `spin` turns (the skate runner's).
void AddRunAds(engine::Engine& engine, std::function<void()> spin, engine::SceneObject& jackpotButton);
