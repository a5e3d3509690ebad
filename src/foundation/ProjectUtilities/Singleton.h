#pragma once

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/StaticState.h"

#include <string>
#include <typeinfo>

namespace Project::Utilities {

// "Project::GameManager" written the way the tiles game's own log names its classes,
// "Project.GameManager".
std::string DottedTypeName(const std::type_info& type);

// The tiles minigame's own first-wins singleton: unlike the game's other bases it says so in
// the log when a second copy shows up, and lets go of its registration when removed.
template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance() {
        T* t = registered_.Get();
        return t && !t->IsRemoved() ? t : nullptr;
    }
    static bool InstanceExists() { return Instance() != nullptr; }
    static bool TryGetInstance(T*& result) {
        result = Instance();
        return result != nullptr;
    }

    void OnCreate() override {
        if (InstanceExists()) {
            engine::LogWarning("Trying to create a second instance of " + DottedTypeName(typeid(T)));
            GetEngine().Destroy(&Object());
            return;
        }
        registered_ = engine::Ref<T>(static_cast<T*>(this));
    }

    void OnRemove() override {
        if (registered_.Get() == static_cast<T*>(this)) registered_.Reset();
    }

protected:
    Singleton() { (void)kResets; }

private:
    inline static engine::Ref<T> registered_;
    inline static const bool kResets = engine::StaticState::OnReset([] { registered_.Reset(); });
};

}  // namespace Project::Utilities
