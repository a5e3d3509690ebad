#include "SceneTable.h"

#include "DemoScene.h"
#include "home/HomeScene.h"
#include "minigames/jumpup/JumpUpScene.h"

std::vector<engine::SceneEntry> GameScenes() {
    return {
        {0, "Home", BuildHomeScene},
        {3, "JumpUp", BuildJumpUpScene},
        // The widget demos sit far past the game's indices, so they never take a game scene's place.
        {90, "Demo", BuildDemoScene},
        {99, "LandscapeDemo", BuildLandscapeDemoScene},
    };
}
