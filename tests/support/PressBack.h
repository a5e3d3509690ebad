#pragma once

#include "platform/core/Engine.h"
#include "platform/runtime/BackKey.h"

#include <vector>

namespace testsupport {

// The back key as the program presses it: the newest live claim answers.
inline void PressBack(engine::Engine& engine) {
    const std::vector<engine::BackKey*> claims = engine.FindObjectsOfType<engine::BackKey>();
    for (auto it = claims.rbegin(); it != claims.rend(); ++it)
        if ((*it)->IsActiveAndEnabled() && (*it)->onBack) {
            (*it)->onBack();
            return;
        }
}

}  // namespace testsupport
