#pragma once

#include "cloud/RunProofs.h"

#include <chrono>
#include <cstddef>
#include <string>

namespace cloudserver {

struct ReplayLimits {
    std::chrono::milliseconds cpu{20'000};   // RLIMIT_CPU, rounded up to whole seconds
    std::chrono::milliseconds wall{40'000};  // killed after this, whatever it is doing
    std::size_t memoryBytes = 1024u << 20;   // RLIMIT_AS; 0 for none (sanitizer builds reserve terabytes)
};

// Replays one proof with the game's own headless build in a child process of its own: the limits
// above, no network (a network namespace of its own), a throw-away save folder, nothing to read
// but the proof. Its exit code and its one "verify-run: " line decide.
class ReplayRunner {
public:
    ReplayRunner(std::string game, ReplayLimits limits);

    cloud::ReplayVerdict Replay(const cloud::ProofClaim& proof) const;

    // The version text the game prints for --version; empty when it could not be run.
    static std::string GameVersion(const std::string& game);
    // Whether a child can have a network of its own here (as root, or with user namespaces).
    static bool CanIsolateNetwork();

private:
    std::string game_;
    ReplayLimits limits_;
};

}  // namespace cloudserver
