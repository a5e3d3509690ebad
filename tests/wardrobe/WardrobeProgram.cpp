// A turtle-pet with the home scene at 0 and the wardrobe at 1, for driving both through the
// command line the way the real program is driven.
#include "home/HomeContent.h"
#include "home/HomeScene.h"
#include "pet/CatalogueManager.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Application.h"
#include "wardrobe/WardrobeScene.h"

int main(int argc, char** argv) {
    if (!pet::CatalogueManager::LoadShared(engine::Resources::Root())) return 1;
    InstallHomeContent();
    return engine::Application::Run(argc, argv, {{0, "Home", BuildHomeScene}, {1, "Wardrobe", BuildWardrobeScene}});
}
