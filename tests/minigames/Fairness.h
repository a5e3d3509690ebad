#pragma once

#include "minigames/runs/MinigamesManager.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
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

    // A run played by an autoplayer frame by frame, as the program plays an input file: the
    // player's actions for a frame are queued before it, what the frame shows is seen after it.
    // It ends at game over, or `capSeconds` after the run started; `eachFrame` sees every frame.
    struct Played {
        double runSeconds = 0;  // from the run's start to game over (or to the cap)
        double endedAt = 0;     // seconds since the scene opened
        bool over = false;
    };
    template <class Scene, class Player>
    static Played PlayFrames(Scene& f, engine::InputPlayer& input, Player& player, double now, double startAt,
                             double capSeconds, const std::function<void(double now)>& eachFrame = {}) {
        const double dt = 1.0 / 60.0;
        double started = -1;
        player.Look(now);
        Played r;
        for (long frame = 0; frame < static_cast<long>((startAt + capSeconds + 1.0) / dt); ++frame) {
            now += dt;
            player.Act(now);
            input.Advance(now, *f.systems.input);
            f.Frame();
            player.Look(now);
            MinigamesManager& m = f.Manager();
            if (started < 0 && m.gameStarted) started = now;
            if (eachFrame) eachFrame(now);
            if (m.gameOverPanel->ActiveSelf()) {
                r.over = true;
                break;
            }
            if (started >= 0 && now - started >= capSeconds) break;
        }
        r.runSeconds = started < 0 ? 0 : now - started;
        r.endedAt = now;
        return r;
    }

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
