#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Engine;

// A scene the program can load: its build index, its name and the function that builds it.
struct SceneEntry {
    int buildIndex = 0;
    std::string name;
    std::function<void(Engine&)> build;
};

// The player's settings the program applies before the first scene loads.
struct LaunchSettings {
    bool muted = false;
    std::string language = "system";  // "system" follows the platform's preferred locales
    bool largeText = false;
};

// Where the game keeps those settings: read once the save is open, and the mute handed back the
// moment it changes (the mute button is not the only thing that pauses the sound).
struct SettingsKeeper {
    std::function<LaunchSettings()> read;
    std::function<void(bool muted)> keepMute;
};

// The turtle-pet program: command line, save folder, window (or headless run), main loop,
// input-file playback, screenshots and --dump-save. main() hands it the scene table.
class Application {
public:
    // Runs the program and returns its exit status (2 for a bad command line or input file).
    static int Run(int argc, char** argv, const std::vector<SceneEntry>& scenes);

    // Called once the engine and its runtime subsystems exist, before the first scene loads:
    // the place to add the physics world, its pointer picker, services, and so on.
    static void OnEngineReady(std::function<void(Engine&)> hook);
    // Without a keeper the program starts with the defaults and keeps nothing.
    static void KeepSettingsWith(SettingsKeeper keeper);
    // A headless run holds its clock while `answersOwed` is above zero (see HeadlessPace); set it
    // from an OnEngineReady hook, an empty function for none.
    static void HoldHeadlessClockWhile(std::function<int()> answersOwed);
    // While `fixed` holds, a window's frames last 1/60 s of game time each, however long they
    // took, as a headless run's always do: a run played so replays frame for frame. Set it from
    // an OnEngineReady hook or before Run.
    static void FixFrameLengthWhile(std::function<bool()> fixed);

    static const char* Version();
    // "Linux", "Windows", "Android", ... as SDL names the running platform.
    static std::string PlatformName();
    static void OpenUrl(const std::string& url);
};

}  // namespace engine
