#pragma once

#include "platform/core/Vector2.h"

namespace engine {

// A UI component that takes the pointer: buttons, text fields, scroll views. The UI system looks
// for one on the object hit and then up its parents. Points and deltas are in canvas units.
class UiPointerTarget {
public:
    // Whether a press here is taken at all (a non-interactable button lets it through).
    virtual bool TakesPress() const { return true; }
    virtual void UiPointerDown(Vector2 /*canvasPoint*/) {}
    virtual void UiPointerUp(Vector2 /*canvasPoint*/) {}
    // A press and release on the same target without a drag in between.
    virtual void UiClick() {}
    virtual bool TakesDrag() const { return false; }
    virtual void UiDrag(Vector2 /*canvasDelta*/) {}
    virtual void UiEndDrag() {}
    virtual bool TakesWheel() const { return false; }
    virtual void UiWheel(float /*notches*/) {}

    virtual ~UiPointerTarget() = default;
};

}  // namespace engine
