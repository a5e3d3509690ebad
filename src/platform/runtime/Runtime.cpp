/*
 * Adds the input, UI, pointer and render subsystems to an engine, in that order, and returns
 * pointers to the added objects, which are valid only while those objects live.
 */
#include "platform/runtime/Runtime.h"

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PointerDispatch.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiSystem.h"

namespace engine {

RuntimeSystems InstallRuntime(Engine& engine, Renderer* renderer) {
    RuntimeSystems s;
    s.input = &engine.AddSubsystem<InputSystem>();
    s.ui = &engine.AddSubsystem<UiSystem>();
    s.pointer = &engine.AddSubsystem<PointerDispatch>();
    s.render = &engine.AddSubsystem<RenderSystem>(renderer);
    return s;
}

}  // namespace engine
