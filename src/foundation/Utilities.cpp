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

}  // namespace foundation
