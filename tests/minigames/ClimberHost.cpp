// The turtle-pet program with the climber at build index 3 and an empty stand-in for home at 0,
// so the climber can be driven through the program's own command line before the home scene and
// its games list exist.
#include "minigames/jumpup/JumpUpScene.h"
#include "platform/core/Engine.h"
#include "platform/runtime/Application.h"

int main(int argc, char** argv) {
    return engine::Application::Run(argc, argv, {
        {0, "HomeStandIn", [](engine::Engine& e) { e.CreateObject("HomeStandIn"); }},
        {3, "JumpUp", BuildJumpUpScene},
    });
}
