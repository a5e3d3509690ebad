/*
 * Gives the pointer dispatcher a picker that asks this engine's physics world; an engine without a
 * dispatcher is left alone.
 */
#include "WorldPicker.h"

#include "platform/core/Engine.h"
#include "platform/input/PointerDispatch.h"
#include "platform/physics/PhysicsWorld.h"

void InstallWorldPicker(engine::Engine& engine) {
    auto* pointer = engine.GetSubsystem<engine::PointerDispatch>();
    if (!pointer) return;
    pointer->SetPicker([&engine](engine::Vector2 p) { return engine::PhysicsWorld::Of(engine).PickObject(p); });
}
