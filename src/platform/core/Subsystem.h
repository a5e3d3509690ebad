#pragma once

namespace engine {

// A part of the engine that joins the frame loop at fixed points: the physics world, the input
// dispatcher, the renderer. The core calls these; it knows nothing of what they do.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void OnSceneLoaded() {}
    // One fixed step of `seconds` game seconds, after the components' physics-step hooks.
    virtual void PhysicsStep(float /*seconds*/) {}
    // Pointer and keyboard events of this frame, before the per-frame updates.
    virtual void ProcessInput() {}
    // After the late updates.
    virtual void Draw() {}
};

}  // namespace engine
