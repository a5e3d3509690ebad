#pragma once

#include "platform/core/Contact.h"
#include "platform/core/PointerEvent.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class Engine;
class SceneObject;
class Transform;

// Which per-frame hooks a component class overrides; computed at compile time by AddComponent,
// so the frame loop only visits components that do something in a phase.
enum HookMask : std::uint32_t {
    kHookUpdate = 1u << 0,
    kHookLateUpdate = 1u << 1,
    kHookPhysicsStep = 1u << 2,
};

// How the frame loop calls a component's per-frame hooks. AddComponent points these straight at
// the class's own overrides, so a frame's calls need not go through each component's virtual
// table, one more load elsewhere on the heap per call.
struct HookCalls {
    void (*update)(Component&);
    void (*lateUpdate)(Component&);
    void (*physicsStep)(Component&);
};

// A behaviour attached to a SceneObject. Derive from it and override the hooks you need.
// Hooks are public so that AddComponent can tell at compile time which ones a class overrides.
class Component : public Tracked {
public:
    Component() = default;
    // Copies carry the enabled switch only; everything about the copy's life is new.
    Component(const Component& other) : Tracked(other), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override;

    SceneObject& Object() const { return *object_; }
    Transform& GetTransform() const;
    Engine& GetEngine() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and not removed.
    bool IsActiveAndEnabled() const;
    bool IsRemoved() const { return removed_; }

    // --- lifetime hooks, in the order the engine calls them
    virtual void OnCreate() {}   // when the object first becomes live and active
    virtual void OnEnable() {}   // each time it becomes active and enabled
    virtual void OnStart() {}    // once, before the first update
    virtual void OnUpdate() {}
    virtual void OnPhysicsStep() {}
    virtual void OnLateUpdate() {}
    virtual void OnDisable() {}  // each time it stops being active and enabled
    virtual void OnRemove() {}   // when the component or its object is removed
    virtual void OnQuit() {}     // when the application ends
    // When the application goes to the background, where a phone may end it without another
    // word: the last safe moment to save. It plays on afterwards, so nothing is taken down.
    virtual void OnBackground() {}
    // When the application comes back from the background, where it may have stood still for
    // any time (a phone's hidden browser tab runs no frames).
    virtual void OnForeground() {}

    // --- contact hooks (raised by the physics layer after a step)
    virtual void OnContactBegin(const Contact&) {}
    virtual void OnContactEnd(const Contact&) {}
    virtual void OnTriggerEnter(const Contact&) {}
    virtual void OnTriggerExit(const Contact&) {}

    // --- pointer hooks on world objects with a collider (raised by the input layer)
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerDrag(const PointerEvent&) {}  // every frame while held, moving or not
    virtual void OnPointerUp(const PointerEvent&) {}

    // A copy of this component for a deep copy of a live object, or none when the component
    // does not travel with copies. Visual components override it.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }

    // --- timed routines: they belong to this component and end with it.
    // Runs the routine's first step at once, inside this call, up to its first wait.
    RoutineHandle StartRoutine(Routine routine);
    // Ends every routine running now; one started later (even in the same call) runs normally.
    // Called from inside a routine, that routine finishes its current step.
    void StopAllRoutines();

    // --- delayed calls (game time); they end with the component, not with StopAllRoutines.
    void CallLater(std::function<void()> fn, float delaySeconds);
    void CallRepeating(std::function<void()> fn, float firstDelay, float period);

private:
    friend class Engine;
    friend class SceneObject;

    SceneObject* object_ = nullptr;
    const HookCalls* calls_ = nullptr;
    std::uint32_t hooks_ = 0;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool removed_ = false;   // removed, alone or with its object: no more hooks
    bool detached_ = false;  // removed on its own: lookups no longer find it
    bool hooksActive_ = false;  // OnEnable ran and OnDisable has not yet
    // Started, hooks active and not removed: the frame loop's one test per component and hook.
    bool callable_ = false;
    void RefreshCallable() { callable_ = started_ && hooksActive_ && !removed_; }
};

// Helper for components that travel with deep copies: implements Clone via the copy constructor.
template <class Derived, class Base = Component>
class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace engine
