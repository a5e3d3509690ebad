#pragma once

#include "platform/core/Component.h"

#include <functional>

namespace engine {

// Claims the back key (Escape, the phone's back button) for the scene that carries it: while an
// enabled one is in the scene, the key runs `onBack` instead of the program's default of going
// home, so a scene with something to lose (a run's pay) decides for itself what back means.
class BackKey : public Component {
public:
    std::function<void()> onBack;
};

}  // namespace engine
