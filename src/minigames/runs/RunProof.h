#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// What a finished run claims and how to play it again: the seed, the scene, the look the scene
// was dressed in, every input from the scene's start, and the score and coins it ended with. The
// server replays it with this same game before a score enters a ranking, so a number typed by
// hand never does. Its text is JSON, format 1.
struct RunProof {
    static constexpr int kFormat = 1;

    std::string version;
    std::string kind;  // "desktop" or "web"
    std::string uid;
    std::string nickname;
    std::string board;
    int scene = 0;
    std::uint64_t nonce = 0;
    std::uint64_t seed = 0;
    std::map<std::string, int> outfit;  // save key → value, the keys IsOutfitKey takes
    std::string input;                  // an input file's text, times from the scene's start
    std::int64_t frames = 0;
    float score = 0.0f;
    int coins = 0;

    std::string ToJson() const;
    // The proof in `text`, or nothing with `problem` saying what is wrong with it.
    static std::optional<RunProof> Parse(std::string_view text, std::string& problem);

    // This build's kind: what it writes in its proofs and the only kind it replays.
    static const char* BuildKind();
    // The save keys of the look a scene dresses its turtle in ("hat", "Colorhead", ...): the only
    // keys a proof may carry into a replay's save.
    static bool IsOutfitKey(std::string_view key);
};
