#pragma once

#include <cstdlib>
#include <string>

// The turtle-pet the runtime benches start: this build's, or another build to measure in its place
// (a "before"), as $TP_BENCH_PROGRAM names it.
inline std::string GameProgram() {
    const char* other = std::getenv("TP_BENCH_PROGRAM");
    return other && *other ? other : TP_TURTLE_PET;
}
