#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace engine {
class Engine;
}

namespace foundation {

// The "not saved" sign over every scene: it shows while the save cannot take this session's
// changes (a full disk, a folder that cannot be written) and goes once they are saved. Its frame
// is also the save's clock for retries, so a scene that writes nothing (a paused game, an ad)
// still gets its progress saved as soon as the disk lets it.
class SaveSign : public engine::Component {
public:
    engine::Ref<engine::SceneObject> sign;

    void OnUpdate() override;

    // Builds the sign's own canvas above every scene's, kept across scene loads.
    static SaveSign& Install(engine::Engine& engine);
};

}  // namespace foundation
