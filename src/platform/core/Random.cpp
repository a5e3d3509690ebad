#include "platform/core/Random.h"

#include "platform/core/StaticState.h"

#include <random>

namespace engine {
namespace {

std::mt19937_64& Generator() {
    static std::mt19937_64 g(0x7475727465ull);
    return g;
}

// Our own mappings rather than the standard distributions, whose results differ between
// standard libraries: a seed must give the same game everywhere.
std::uint64_t Below(std::uint64_t bound) {
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    std::uint64_t v;
    do v = Generator()(); while (v >= limit);
    return v % bound;
}

const bool kResets = StaticState::OnReset([] { Generator().seed(0x7475727465ull); });

}  // namespace

void Random::Seed(std::uint64_t seed) { Generator().seed(seed); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(Below(span)));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come out.
    const auto bits = static_cast<std::uint32_t>(Generator()() >> 40);
    return static_cast<float>(static_cast<double>(bits) / 16777215.0);
}

float Random::Range(float min, float max) {
    return static_cast<float>(min + (static_cast<double>(max) - min) * Value());
}

}  // namespace engine
