/*
 * Starts the skate run from zero, publishes the manager through Instance and turns the screen; at
 * game over it raises the gameOver flag of both spawners, if they exist.
 */
#include "minigames/skate/Manager.h"

#include "minigames/skate/CoinsSpawn.h"
#include "minigames/skate/SkateTileSpawn.h"
#include "platform/render/Screen.h"

using namespace engine;

namespace Skate {

void Manager::OnStart() {
    ArcadeManager::OnStart();
    score = 0.0f;
    Coins = 0;
    Instance = this;
    Screen::SetOrientation(ScreenOrientation::Landscape);
}

void Manager::AfterGameOver() {
    if (SkateTileSpawn* s = SkateTileSpawn::Instance.Get()) s->gameOver = true;
    if (CoinsSpawn* s = CoinsSpawn::Instance.Get()) s->gameOver = true;
}

}  // namespace Skate
