#pragma once

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/core/StaticState.h"

namespace foundation {

// A scene-wide registration: the object created last becomes `Instance()` of its class T.
// The registration is a weak reference, so an object removed with its scene (or on request)
// reads as "no instance" from then on, without anyone having to clear it.
template <class T>
class StaticInstance : public engine::Component {
public:
    // The registered object, or none once it is gone (or marked for removal).
    static T* Instance() {
        T* t = registered_.Get();
        return t && !t->IsRemoved() ? t : nullptr;
    }

    void OnCreate() override { Register(); }

    // On quit the class lets go of its object and takes the object down with it.
    void OnQuit() override {
        registered_.Reset();
        GetEngine().Destroy(&Object());
    }

protected:
    StaticInstance() { (void)kResets; }

    void Register() { registered_ = engine::Ref<T>(static_cast<T*>(this)); }

private:
    inline static engine::Ref<T> registered_;
    inline static const bool kResets = engine::StaticState::OnReset([] { registered_.Reset(); });
};

}  // namespace foundation
