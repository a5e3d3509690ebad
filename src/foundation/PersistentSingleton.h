#pragma once

#include "foundation/Singleton.h"

namespace foundation {

// The first object of class T wins and survives every scene load; the copy that comes with a
// later load of its scene is removed at the end of that frame and never starts.
template <class T>
class PersistentSingleton : public Singleton<T> {
public:
    void OnCreate() override {
        if (StaticInstance<T>::Instance() != nullptr) {
            this->GetEngine().Destroy(&this->Object());
            return;
        }
        this->GetEngine().DontDestroyOnLoad(&this->Object());
        this->Register();
    }
};

}  // namespace foundation
