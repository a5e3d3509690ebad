/*
 * Turns a run's proof into JSON text and back. ToJson writes the fields without checking them,
 * while Parse tests each value before storing it and stops at the first that fails, with the
 * reason left in problem. Field finds a member and checks its broad type, Unsigned64 reads the two
 * 64-bit values, and IsOutfitKey limits what an outfit may hold on the way in.
 */
#include "minigames/runs/RunProof.h"

#include "foundation/SaveKeys.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>

using nlohmann::json;

namespace {

// From 2^53 on a double no longer holds every whole number: 2^53 + 1 reads back as 2^53 wherever
// JSON numbers are kept as doubles.
constexpr std::uint64_t kExactInJson = 1ull << 53;

// A JSON number below 2^53 or a decimal string: the contract lets either carry a 64-bit value.
std::optional<std::uint64_t> Unsigned64(const json& v) {
    if (v.is_number_unsigned()) return v.get<std::uint64_t>();
    if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (i < 0) return std::nullopt;
        return static_cast<std::uint64_t>(i);
    }
    if (!v.is_string()) return std::nullopt;
    const std::string& s = v.get_ref<const std::string&>();
    std::uint64_t out = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars takes no leading blank or plus sign and stops at the first character it can't
    // use: "12x" fails on end, "-1" on ec, and 2^64 on ec as out of range.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return out;
}

// Returns a pointer into j, so j must outlive it. A wanted number may be of any number type,
// because the parser stores 5 as unsigned, not as number_integer. So 1.5 passes here too, and a
// caller that needs a whole number tests is_number_integer itself.
const json* Field(const json& j, const char* name, json::value_t type, std::string& problem) {
    const auto it = j.find(name);
    if (it == j.end()) {
        problem = std::string("no \"") + name + "\"";
        return nullptr;
    }
    const bool numberWanted = type == json::value_t::number_integer || type == json::value_t::number_float;
    if (numberWanted ? !it->is_number() : it->type() != type) {
        problem = std::string("\"") + name + "\" has the wrong type";
        return nullptr;
    }
    return &*it;
}

}  // namespace

const char* RunProof::BuildKind() {
#ifdef __EMSCRIPTEN__
    return "web";
#else
    return "desktop";
#endif
}

bool RunProof::IsOutfitKey(std::string_view key) {
    for (const char* slot : foundation::SaveKeys::kWearSlots)
        if (key == slot) return true;
    const std::string colour = foundation::SaveKeys::PartColor("");
    // The prefix alone is no key, something must follow it, and a blank, tab, line break or slash
    // anywhere refuses the key.
    return key.size() > colour.size() && key.starts_with(colour) && key.find_first_of(" \t\r\n/") == std::string_view::npos;
}

std::string RunProof::ToJson() const {
    // Starts as an object because a default json is null: an empty outfit must come out as {} for
    // Parse to take it.
    json outfitJson = json::object();
    for (const auto& [key, value] : outfit) outfitJson[key] = value;
    // The nonce is a number while a double holds it exactly and a string from 2^53 on; the seed is
    // a string at any size. Parse reads both forms.
    json j = {
        {"format", kFormat},
        {"game", "turtle-pet"},
        {"version", version},
        {"kind", kind},
        {"uid", uid},
        {"nickname", nickname},
        {"board", board},
        {"scene", scene},
        {"nonce", nonce < kExactInJson ? json(nonce) : json(std::to_string(nonce))},
        {"seed", std::to_string(seed)},
        {"outfit", outfitJson},
        {"input", input},
        {"frames", frames},
        {"score", score},
        {"coins", coins},
    };
    return j.dump();
}

std::optional<RunProof> RunProof::Parse(std::string_view text, std::string& problem) {
    // With exceptions off, malformed text gives a discarded value instead of throwing.
    const json j = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() || !j.is_object()) {
        problem = "not a JSON object";
        return std::nullopt;
    }
    RunProof p;
    const json* f = nullptr;
    if (!(f = Field(j, "format", json::value_t::number_integer, problem))) return std::nullopt;
    if (!f->is_number_integer() || f->get<std::int64_t>() != kFormat) {
        problem = "format is not 1";
        return std::nullopt;
    }
    if (!(f = Field(j, "game", json::value_t::string, problem))) return std::nullopt;
    if (f->get<std::string>() != "turtle-pet") {
        problem = "not a turtle-pet run";
        return std::nullopt;
    }
    // Field has already set problem when this returns false, and the chain of || below stops
    // there, so problem names the first bad member.
    const auto text_ = [&](const char* name, std::string& into) {
        const json* v = Field(j, name, json::value_t::string, problem);
        if (v) into = v->get<std::string>();
        return v != nullptr;
    };
    if (!text_("version", p.version) || !text_("kind", p.kind) || !text_("uid", p.uid) ||
        !text_("nickname", p.nickname) || !text_("board", p.board) || !text_("input", p.input))
        return std::nullopt;
    if (!(f = Field(j, "scene", json::value_t::number_integer, problem))) return std::nullopt;
    if (!f->is_number_integer() || f->get<std::int64_t>() < 0 || f->get<std::int64_t>() > 1000) {
        problem = "scene is not a build index";
        return std::nullopt;
    }
    p.scene = f->get<int>();
    for (const char* name : {"nonce", "seed"}) {
        const auto it = j.find(name);
        const auto v = it == j.end() ? std::nullopt : Unsigned64(*it);
        // Testing v first keeps a missing member's end iterator from being read. 9007199254740992
        // (2^53) is refused as a bare number but taken in quotes, since a bare one may already
        // have been rounded.
        if (!v || (it->is_number() && *v >= kExactInJson)) {
            problem = std::string("\"") + name + "\" is not an unsigned 64-bit number";
            return std::nullopt;
        }
        (std::string_view(name) == "nonce" ? p.nonce : p.seed) = *v;
    }
    if (!(f = Field(j, "outfit", json::value_t::object, problem))) return std::nullopt;
    for (const auto& [key, value] : f->items()) {
        // The range is tested in 64 bits because get<int> narrows silently: 2147483648 is refused
        // here rather than wrapped.
        if (!IsOutfitKey(key) || !value.is_number_integer() || value.get<std::int64_t>() < std::numeric_limits<int>::min() ||
            value.get<std::int64_t>() > std::numeric_limits<int>::max()) {
            problem = "outfit holds \"" + key + "\", which is no part of the look";
            return std::nullopt;
        }
        p.outfit[key] = value.get<int>();
    }
    if (!(f = Field(j, "frames", json::value_t::number_integer, problem))) return std::nullopt;
    // As many frames as an input file may name seconds, at 60 a second.
    if (!f->is_number_integer() || f->get<std::int64_t>() < 1 || f->get<std::int64_t>() > 60'000'000'000) {
        problem = "frames is not a frame count";
        return std::nullopt;
    }
    p.frames = f->get<std::int64_t>();
    if (!(f = Field(j, "score", json::value_t::number_float, problem))) return std::nullopt;
    const double score = f->get<double>();
    // 1e39 is a finite double but lies beyond float's range, about 3.4e38, where the cast below
    // would be undefined.
    if (!std::isfinite(score) || std::abs(score) > std::numeric_limits<float>::max()) {
        problem = "score is not a finite number";
        return std::nullopt;
    }
    p.score = static_cast<float>(score);
    if (!(f = Field(j, "coins", json::value_t::number_integer, problem))) return std::nullopt;
    if (!f->is_number_integer() || f->get<std::int64_t>() < std::numeric_limits<int>::min() ||
        f->get<std::int64_t>() > std::numeric_limits<int>::max()) {
        problem = "coins is not a whole number";
        return std::nullopt;
    }
    p.coins = f->get<int>();
    // Members not asked for above are ignored, and version, kind and board may be any string.
    return p;
}
