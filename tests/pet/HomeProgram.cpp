// turtle-pet with the home scene at build index 0, for the end-to-end tests of the pet's core
// until the game's own scene table lists the home scene.
#include "home/HomeScene.h"
#include "pet/CatalogueManager.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Application.h"

int main(int argc, char** argv) {
    if (!pet::CatalogueManager::LoadShared(engine::Resources::Root())) return 1;
    return engine::Application::Run(argc, argv, {{0, "Home", BuildHomeScene}});
}
