#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace engine {

// Keeps returned objects for later takes instead of making new ones. The four callbacks say how
// to make, take, return and discard an object; `defaultCapacity` only reserves room (nothing is
// made in advance) and returns beyond `maxSize` discard the object. A second return of the same
// object is not detected, as callers never do it.
template <class T>
class ObjectPool {
public:
    struct Callbacks {
        std::function<T()> create;
        std::function<void(T)> onTake;
        std::function<void(T)> onReturn;
        std::function<void(T)> onDiscard;
    };

    ObjectPool(Callbacks callbacks, std::size_t defaultCapacity, std::size_t maxSize)
        : callbacks_(std::move(callbacks)), maxSize_(maxSize) {
        free_.reserve(defaultCapacity);
    }

    T Take() {
        T item;
        if (free_.empty()) {
            item = callbacks_.create();
            ++made_;
        } else {
            item = free_.back();
            free_.pop_back();
        }
        if (callbacks_.onTake) callbacks_.onTake(item);
        return item;
    }

    void Return(T item) {
        if (free_.size() >= maxSize_) {
            if (callbacks_.onDiscard) callbacks_.onDiscard(item);
            return;
        }
        if (callbacks_.onReturn) callbacks_.onReturn(item);
        free_.push_back(item);
    }

    std::size_t CountInactive() const { return free_.size(); }
    std::size_t CountMade() const { return made_; }

private:
    Callbacks callbacks_;
    std::size_t maxSize_;
    std::vector<T> free_;
    std::size_t made_ = 0;
};

}  // namespace engine
