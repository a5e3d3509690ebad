#pragma once
// The seed of a ranked run, bound to the player who plays it: a proof copied to another account
// replays another game, so it cannot carry one player's score to another. Both the game (which
// seeds the run) and the server (which checks the proof's seed) compute it here, so the two can
// never drift; it needs nothing but the standard library, for the browser build too.
#include <cstdint>
#include <string_view>

namespace cloud {

// FNV-1a over "uid:nonce", then one splitmix64 step to spread the bits. Not a secret: anyone can
// compute it; what matters is that it changes with the player.
constexpr std::uint64_t RunSeed(std::string_view uid, std::uint64_t nonce) {
    std::uint64_t h = 14695981039346656037ull;
    const auto mix = [&h](unsigned char c) {
        h ^= c;
        h *= 1099511628211ull;
    };
    for (const char c : uid) mix(static_cast<unsigned char>(c));
    mix(':');
    for (int shift = 56; shift >= 0; shift -= 8) mix(static_cast<unsigned char>(nonce >> shift));
    std::uint64_t z = h + 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

}  // namespace cloud
