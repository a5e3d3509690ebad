#include "OnlineWiring.h"
#include "SceneTable.h"
#include "WallClockPace.h"
#include "WorldPicker.h"

#include "home/HomeContent.h"
#include "pet/CatalogueManager.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/CommandLine.h"
#include "platform/services/CloudServices.h"
#include "platform/storage/SaveStore.h"

#include <string>

namespace {

std::string g_cloudUrl;  // empty: the embedded services, kept beside the save

void StartCloudServices(engine::Engine&) {
    const auto saveDir = engine::SaveStore::Current().Path().parent_path();
    engine::SetDefaultCloudServices(engine::MakeCloudServices(g_cloudUrl, saveDir));
}

}  // namespace

int main(int argc, char** argv) {
    engine::CommandLine::AddOption({"--cloud", "URL", "use this turtle-cloud server instead of the embedded services",
                                    [](const std::string& url) { g_cloudUrl = url; }});
    InstallWallClockPaceOption();
    engine::Application::OnEngineReady(InstallWorldPicker);
    engine::Application::OnEngineReady(StartWallClockPace);
    engine::Application::OnEngineReady(StartCloudServices);
    engine::Application::OnEngineReady([](engine::Engine&) { InstallOnlineSeams(); });
    // A broken catalogue is refused before any scene, with the record it names.
    if (!pet::CatalogueManager::LoadShared(engine::Resources::Root())) return 1;
    InstallHomeContent();
    InstallOnlineHome();
    const int status = engine::Application::Run(argc, argv, GameScenes());
    engine::SetDefaultCloudServices(nullptr);
    return status;
}
