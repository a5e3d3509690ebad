#pragma once

#include "foundation/StaticInstance.h"

namespace foundation {

// The first object of class T wins; any later copy removes itself, silently, before it starts.
template <class T>
class Singleton : public StaticInstance<T> {
public:
    void OnCreate() override {
        if (StaticInstance<T>::Instance() != nullptr) {
            this->GetEngine().Destroy(&this->Object());
            return;
        }
        this->Register();
    }

    // True in a copy that found another object registered and is on its way out; derived
    // creation hooks check it after calling the base.
    bool IsDuplicate() const { return StaticInstance<T>::Instance() != static_cast<const T*>(this); }
};

}  // namespace foundation
