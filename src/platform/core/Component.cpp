/*
 * Passes a component's requests to the engine that owns its object, naming the component as the
 * owner of its routines and timers. These calls need object_ to be set.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const { return object_->transform; }

Engine& Component::GetEngine() const { return object_->GetEngine(); }

void Component::SetEnabled(bool enabled) {
    // Setting the same value again must not notify the engine.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Without an object, only the flag is kept.
    if (object_) object_->GetEngine().ComponentEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !removed_ && object_ && object_->ActiveInHierarchy() && !object_->IsRemoved();
}

RoutineHandle Component::StartRoutine(Routine routine) { return GetEngine().StartRoutine(*this, std::move(routine)); }

void Component::StopAllRoutines() { GetEngine().StopRoutines(*this); }

void Component::CallLater(std::function<void()> fn, float delaySeconds) {
    // The zero period goes unused, as false asks for a single call.
    GetEngine().AddTimer(*this, std::move(fn), delaySeconds, 0.0f, false);
}

void Component::CallRepeating(std::function<void()> fn, float firstDelay, float period) {
    GetEngine().AddTimer(*this, std::move(fn), firstDelay, period, true);
}

}  // namespace engine
