#include "foundation/Utilities.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace foundation {

void Utilities::DestroyChildrens(engine::SceneObject* parent) {
    if (!parent) return;
    engine::Engine& engine = parent->GetEngine();
    // Removed children stay in the list until the end of the frame, so plain indexing reaches all.
    for (int i = 0; i < parent->ChildCount(); ++i) engine.Destroy(parent->Child(i));
}

std::vector<std::string> Utilities::Split(const std::string& text, char at) {
    std::vector<std::string> pieces;
    std::size_t from = 0;
    while (true) {
        const std::size_t next = text.find(at, from);
        pieces.push_back(text.substr(from, next == std::string::npos ? std::string::npos : next - from));
        if (next == std::string::npos) return pieces;
        from = next + 1;
    }
}

}  // namespace foundation
