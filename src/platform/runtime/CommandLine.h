#pragma once

#include "platform/core/DateTime.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// What turtle-pet was asked to do.
struct RunOptions {
    bool help = false;
    bool version = false;
    bool verbose = false;
    bool headless = false;
    std::string saveDir;
    std::optional<double> seconds;
    std::optional<long> frames;
    std::string inputFile;
    std::optional<DateTime> now;
    std::optional<std::uint64_t> seed;
    int scene = 0;
    std::string screenshot;
    std::optional<double> screenshotAt;
    bool dumpSave = false;
    // The save's history and export file: at most one of them, done before any run.
    bool listSaves = false;
    std::optional<long> restoreSave;
    std::string exportSave;
    std::string importSave;
    bool SaveCommand() const { return listSaves || restoreSave || !exportSave.empty() || !importSave.empty(); }
};

// Parses the command line. Options of later subsystems (a cloud server's address, say) are
// registered with AddOption before Parse and get their values through their handlers.
class CommandLine {
public:
    // The longest run --seconds and --at may name (about 31 years), and its frames at 60 per
    // second: far past any test, and a frame count that stays exact.
    static constexpr double kMaxSeconds = 1e9;
    static constexpr std::int64_t kMaxFrames = 60'000'000'000;

    struct Extra {
        std::string name;   // "--cloud"
        std::string value;  // shown in the help: "URL"; empty for a switch
        std::string help;
        // Takes the value, or says why it cannot ("--ads wants on or off, not \"maybe\""): a
        // bad value stops the program before it starts, as a bad built-in option does.
        std::function<std::string(const std::string&)> handler;
        // The heading it is listed under in the help: "playing", "testing" or "cloud".
        std::string group = "playing";
    };
    static void AddOption(Extra option);
    static void ClearOptions();

    // The options, or an error message ("unknown option --x").
    struct Result {
        RunOptions options;
        std::string error;
    };
    static Result Parse(const std::vector<std::string>& args);
    static std::string Help();
};

}  // namespace engine
