#include "SceneTable.h"
#include "WorldPicker.h"

#include "platform/runtime/Application.h"

int main(int argc, char** argv) {
    // Options of later services register here, before the command line is read, e.g.
    // engine::CommandLine::AddOption({"--cloud", "URL", "use this cloud server", handler});
    engine::Application::OnEngineReady(InstallWorldPicker);
    return engine::Application::Run(argc, argv, GameScenes());
}
