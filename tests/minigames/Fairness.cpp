/*
 * Turns ten seeded runs into one median length, and replays a recorded run through the program by
 * way of an input file and command-line flags.
 */
#include "Fairness.h"

#include "support/ScratchDir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

double Fairness::Median(std::vector<double> seconds) {
    std::sort(seconds.begin(), seconds.end());
    // With ten runs this averages sorted entries 4 and 5; the list must not be empty, or the first
    // index wraps around.
    return (seconds[seconds.size() / 2 - 1] + seconds[seconds.size() / 2]) / 2.0;
}

std::vector<double> Fairness::TenSeeds(const std::function<double(std::uint32_t)>& play) {
    std::vector<double> seconds;
    for (std::uint32_t seed = 1; seed <= 10; ++seed) seconds.push_back(play(seed));
    return seconds;
}

testsupport::ProgramRun Fairness::PlayThroughProgram(const std::string& program, const std::string& name,
                                                     const Replay& replay) {
    namespace fs = std::filesystem;
    const fs::path dir = testsupport::ScratchDir(name);
    // Files left by an interrupted run would otherwise become this run's starting save.
    fs::remove_all(dir);
    fs::create_directories(dir / "save");
    {
        // The inner scope closes the stream, so the whole script is on disk before the program
        // reads it.
        std::ofstream file(dir / "input.txt");
        for (const std::string& line : replay.input) file << line << "\n";
        file << "at " << replay.exitAt << " click ExitButton\n";
    }
    std::string args = "--headless ";
    if (!replay.extraArgs.empty()) args += replay.extraArgs + " ";
    args += "--save-dir '" + (dir / "save").string() + "' --scene " + std::to_string(replay.scene) + " --seed " +
            std::to_string(replay.seed) + " --input '" + (dir / "input.txt").string() + "' --seconds " +
            std::to_string(replay.seconds) + " --dump-save";
    testsupport::ProgramRun run = testsupport::RunProgram(program, args, "SDL_AUDIODRIVER=dummy");
    fs::remove_all(dir);
    return run;
}
