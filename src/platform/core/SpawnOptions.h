#pragma once

#include "platform/core/Vector3.h"

#include <optional>

namespace engine {

class SceneObject;

// Where a copy goes. Without a position it keeps the template's own local transform (under
// `parent` when one is given); a position and rotation are world values.
struct SpawnOptions {
    SceneObject* parent = nullptr;
    std::optional<Vector3> position;
    std::optional<float> rotation;
};

}  // namespace engine
