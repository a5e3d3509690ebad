#pragma once

namespace engine {

class Engine;
class InputSystem;
class PointerDispatch;
class Renderer;
class RenderSystem;
class UiSystem;

// The runtime's subsystems on one engine, in the order the frame needs them: device events into
// Input, then the UI, then world pointer hooks; drawing after the late updates.
struct RuntimeSystems {
    InputSystem* input = nullptr;
    UiSystem* ui = nullptr;
    PointerDispatch* pointer = nullptr;
    RenderSystem* render = nullptr;
};

// Adds them; `renderer` may be none (or the null renderer) for headless runs and tests.
RuntimeSystems InstallRuntime(Engine& engine, Renderer* renderer = nullptr);

}  // namespace engine
