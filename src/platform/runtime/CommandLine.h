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
};

// Parses the command line. Options of later subsystems (a cloud server's address, say) are
// registered with AddOption before Parse and get their values through their handlers.
class CommandLine {
public:
    struct Extra {
        std::string name;   // "--cloud"
        std::string value;  // shown in the help: "URL"; empty for a switch
        std::string help;
        std::function<void(const std::string&)> handler;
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
