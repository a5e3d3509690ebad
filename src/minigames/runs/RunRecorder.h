#pragma once

#include "foundation/SaveKeys.h"
#include "minigames/runs/RunProof.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// Records a minigame run from its scene's start: seeds it, keeps every input as it takes effect,
// frame by frame, and at the run's end makes its proof. A signed-in player's run is seeded with
// the seed bound to that player and a nonce the save counts up and never gives twice; any other
// run with a seed drawn from the game's own generator, so a seeded launch still plays the same.
// A replay names the seed itself. Class-wide: one run records at a time, as one scene runs.
class RunRecorder {
public:
    // At the very start of a minigame scene's build, before any of its objects draws a number.
    static void Begin(int scene);
    // The run has ended with these figures: the proof, and nothing if no run is recording (a
    // scene built without Begin, or a second end of one run).
    static std::optional<RunProof> End(const std::string& board, float score, int coins);

    // A run is being recorded: its frames must keep their length for it to replay.
    static bool Recording();
    // The next Begin seeds with `seed` and keeps no nonce: the replay of a proof.
    static void ReplayWith(std::uint64_t seed);
    // The launch was seeded with `seed` (--seed): its first run, unranked, keeps that seed, so
    // a seeded launch plays the very game it played before runs were recorded.
    static void SeedFirstRunWith(std::uint64_t seed);
    // Called with each run's proof at its end (the command line's --record-run, a replay's check).
    static void OnEnd(std::function<void(const RunProof&)> hook);

    // The save's key of the last nonce given, a decimal string; a device's first counts on from
    // a random number.
    static constexpr const char* kNonceKey = foundation::SaveKeys::kRunNonce;
};
