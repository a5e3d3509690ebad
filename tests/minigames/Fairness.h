#pragma once

#include "support/ProgramRun.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What every minigame's fairness tests do alike: the ten seeds a figure is taken over, the median
// of their run lengths, and a run the autoplayer played, replayed through the program from the
// input file it wrote.
struct Fairness {
    // The middle of an even count of run lengths (all ten seeds' runs count, none is dropped).
    static double Median(std::vector<double> seconds);
    // Seeds 1 to 10 in turn; `play` runs one (printing its own line) and returns its length in seconds.
    static std::vector<double> TenSeeds(const std::function<double(std::uint32_t seed)>& play);

    struct Replay {
        std::vector<std::string> input;  // the autoplayer's lines
        double exitAt = 0;               // when the player leaves from the game-over panel, paying the run
        int scene = 0;                   // the build index the run is played at
        std::uint32_t seed = 0;
        double seconds = 0;              // how long the program runs
        std::string extraArgs;           // before the others, e.g. a fixed clock
    };
    // Plays `replay` through the program over a fresh save folder of its own (named after
    // `name`) and returns the run with its save dumped; the folder is gone afterwards.
    static testsupport::ProgramRun PlayThroughProgram(const std::string& program, const std::string& name,
                                                      const Replay& replay);
};
