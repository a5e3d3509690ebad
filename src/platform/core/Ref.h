#pragma once

#include <memory>

namespace engine {

// Base of everything the engine can remove (objects and components). It owns a token whose
// weak copies tell a Ref whether its target is still alive.
class Tracked {
public:
    Tracked() = default;
    Tracked(const Tracked&) : token_(std::make_shared<char>()) {}  // a copy is a new life
    Tracked& operator=(const Tracked&) { return *this; }
    virtual ~Tracked() = default;

    std::weak_ptr<const void> LifeToken() const { return token_; }

private:
    std::shared_ptr<char> token_ = std::make_shared<char>();
};

// A weak reference to an object or component. It reads as "no object" once its target has
// been removed (at the end of the frame of the removal), and never dangles.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: reads like a plain pointer
    Ref(T* target) : ptr_(target) {  // NOLINT
        if (target) token_ = target->LifeToken();
    }
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}  // NOLINT

    T* Get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { *this = Ref(); }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<const void> token_;
};

}  // namespace engine
