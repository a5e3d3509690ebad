#pragma once

namespace engine {
class SceneObject;
}

namespace foundation {

class Utilities {
public:
    // Empties a list container: every direct child goes, with its own children. The removal
    // lands at the end of the frame, so a list rebuilt in the same frame still sees the old
    // children until then.
    static void DestroyChildrens(engine::SceneObject* parent);
};

}  // namespace foundation
