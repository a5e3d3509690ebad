#include "SceneTable.h"

#include "DemoScene.h"
#include "home/HomeScene.h"
#include "minigames/dinghy/DinghyScene.h"
#include "minigames/foodcatch/FoodCatchScene.h"
#include "minigames/jet/JetScene.h"
#include "minigames/jumpup/JumpUpScene.h"
#include "minigames/runs/RunRecorder.h"
#include "minigames/skate/SkateScene.h"
#include "minigames/tiles/TilesScene.h"
#include "wardrobe/WardrobeScene.h"

std::vector<engine::SceneEntry> GameScenes() {
    std::vector<engine::SceneEntry> scenes = {
        {0, "Home", BuildHomeScene},
        {1, "Wardrobe", BuildWardrobeScene},
        {2, "FoodCatch", BuildFoodCatchScene},
        {3, "JumpUp", BuildJumpUpScene},
        {4, "Skate", BuildSkateScene},
        {5, "Dinghy", BuildDinghyScene},
        {6, "Tiles", BuildTilesScene},
        {7, "TurtleJet", BuildJetScene},
        // The widget demos sit far past the game's indices, so they never take a game scene's place.
        {90, "Demo", BuildDemoScene},
        {99, "LandscapeDemo", BuildLandscapeDemoScene},
    };
    // Every minigame run is recorded from its scene's first moment, before its objects draw a
    // number: the seed, the look and each input, for the run's proof.
    for (engine::SceneEntry& s : scenes)
        if (IsMinigameScene(s.buildIndex))
            s.build = [index = s.buildIndex, build = std::move(s.build)](engine::Engine& e) {
                RunRecorder::Begin(index);
                build(e);
            };
    return scenes;
}

bool IsMinigameScene(int buildIndex) { return buildIndex >= 2 && buildIndex <= 7; }
