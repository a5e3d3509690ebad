#pragma once

#include <functional>
#include <string>

namespace engine {

class SceneObject;

// A recipe for an object: its name and a function that gives a fresh object its components,
// children and local transform. Engine::Spawn makes copies named `name` + "(Clone)".
struct Template {
    std::string name;
    std::function<void(SceneObject&)> build;

    explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace engine
