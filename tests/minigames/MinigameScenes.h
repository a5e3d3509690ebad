#pragma once

#include "minigames/dinghy/DinghyScene.h"
#include "minigames/foodcatch/FoodCatchScene.h"
#include "minigames/jet/JetScene.h"
#include "minigames/jumpup/JumpUpScene.h"
#include "minigames/skate/SkateScene.h"
#include "minigames/tiles/TilesScene.h"
#include "platform/core/Engine.h"

// Every minigame at the build index the game gives it, and an empty home scene for Exit to reach.
inline void RegisterMinigameScenes(engine::Engine& engine) {
    engine.RegisterScene(0, "Home", [](engine::Engine&) {});
    engine.RegisterScene(2, "FoodCatch", BuildFoodCatchScene);
    engine.RegisterScene(3, "JumpUp", BuildJumpUpScene);
    engine.RegisterScene(4, "Skate", BuildSkateScene);
    engine.RegisterScene(5, "Dinghy", BuildDinghyScene);
    engine.RegisterScene(6, "Tiles", BuildTilesScene);
    engine.RegisterScene(7, "TurtleJet", BuildJetScene);
}
