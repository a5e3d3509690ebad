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

};

}  // namespace foundation
