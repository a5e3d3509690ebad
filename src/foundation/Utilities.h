#pragma once

#include <string>
#include <vector>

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
    // The pieces of a text between the separators, empty ones kept ("1|:2" at '|' is "1", ":2").
    static std::vector<std::string> Split(const std::string& text, char at);
};

}  // namespace foundation
