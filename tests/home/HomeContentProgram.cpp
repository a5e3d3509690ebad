// turtle-pet with the whole home scene at build index 0 and stand-ins for the wardrobe and the
// minigames, for the end-to-end tests and screenshots until the game's scene table lists them.
#include "home/HomeContent.h"
#include "home/HomeScene.h"
#include "pet/CatalogueManager.h"
#include "platform/core/Engine.h"
#include "platform/input/PointerDispatch.h"
#include "platform/physics/Collider.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Application.h"

namespace {

// The object under a world point is the one whose enabled collider holds it, the latest made
// when several do: the draggable item is made after the turtle's touch areas.
void InstallPicker(engine::Engine& engine) {
    auto* pointer = engine.GetSubsystem<engine::PointerDispatch>();
    if (!pointer) return;
    pointer->SetPicker([&engine](engine::Vector2 p) -> engine::SceneObject* {
        engine::SceneObject* found = nullptr;
        for (engine::Collider* c : engine.FindObjectsOfType<engine::Collider>()) {
            b2Fixture* f = c->Native();
            if (c->IsActiveAndEnabled() && !c->IsTrigger() && f && f->TestPoint({p.x, p.y})) found = &c->Object();
        }
        return found;
    });
}

}  // namespace

int main(int argc, char** argv) {
    if (!pet::CatalogueManager::LoadShared(engine::Resources::Root())) return 1;
    InstallHomeContent();
    std::vector<engine::SceneEntry> scenes = {{0, "Home", BuildHomeScene}};
    for (auto& s : HomePlaceholderScenes()) scenes.push_back(std::move(s));
    engine::Application::OnEngineReady(InstallPicker);
    return engine::Application::Run(argc, argv, scenes);
}
