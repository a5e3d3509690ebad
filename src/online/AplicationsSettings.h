#pragma once

#include "foundation/StaticInstance.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

#include <string>

namespace online {

// Portrait at 60 frames per second, and the update panel when the published version is not
// this build's.
class AplicationsSettings : public foundation::StaticInstance<AplicationsSettings> {
public:
    AplicationsSettings();

    // --- scene data
    engine::Ref<engine::SceneObject> updatePanel;

    void OnStart() override;
    void CheckVersions(const std::string& version);
    void OpenAppPage();

    const std::string& CurrentVersion() const { return currentVersion; }

private:
    std::string currentVersion;
    std::string appId;
};

}  // namespace online
