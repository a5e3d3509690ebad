/*
 * Keeps this build's version and store id, and compares that version with the one handed to
 * CheckVersions. OnStart has to run before CheckVersions, since it fills in the version the check
 * compares against.
 */
#include "online/AplicationsSettings.h"

#include "platform/core/Log.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Application.h"

namespace online {

AplicationsSettings::AplicationsSettings() : appId(TP_APP_ID) {}

void AplicationsSettings::OnStart() {
    engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
    engine::Screen::SetTargetFrameRate(60);
    currentVersion = engine::Application::Version();
}

void AplicationsSettings::CheckVersions(const std::string& version) {
    // Plain text equality, not an ordering: 1.2 and 1.2.0 differ, and an older published version
    // opens the panel too.
    if (version == currentVersion) return;
    if (engine::SceneObject* panel = updatePanel.Get()) panel->SetActive(true);
}

void AplicationsSettings::OpenAppPage() {
    const std::string platform = engine::Application::PlatformName();
    if (platform != "Android") {
        engine::Log("OpenAppPage: the store page of " + appId + " opens only on Android; nothing to open on " + platform);
        return;
    }
    engine::Application::OpenUrl("market://details?id=" + appId);
}

}  // namespace online
