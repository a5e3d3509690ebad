#include "SceneTable.h"

#include "DemoScene.h"

std::vector<engine::SceneEntry> GameScenes() {
    return {
        // Until the home scene exists, build index 0 is the widget demo.
        {0, "Demo", BuildDemoScene},
        // Far past the game's indices, so it never takes a game scene's place.
        {99, "LandscapeDemo", BuildLandscapeDemoScene},
    };
}
