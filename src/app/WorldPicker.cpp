#include "WorldPicker.h"

#include "platform/core/Engine.h"
#include "platform/input/PointerDispatch.h"
#include "platform/physics/Collider.h"

void InstallWorldPicker(engine::Engine& engine) {
    auto* pointer = engine.GetSubsystem<engine::PointerDispatch>();
    if (!pointer) return;
    pointer->SetPicker([&engine](engine::Vector2 p) -> engine::SceneObject* {
        engine::SceneObject* found = nullptr;
        for (engine::Collider* c : engine.FindObjectsOfType<engine::Collider>()) {
            b2Fixture* f = c->Native();
            if (c->IsActiveAndEnabled() && f && f->TestPoint({p.x, p.y})) found = &c->Object();
        }
        return found;
    });
}
