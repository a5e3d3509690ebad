#pragma once

#include "cloud/Error.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cloud {

// A location in the tree, one key per level; the root is the empty path.
using Path = std::vector<std::string>;

constexpr std::size_t kMaxPathDepth = 32;
constexpr std::size_t kMaxKeyBytes = 512;

// "a/b/c" -> {a, b, c}; "" is the root. Empty segments, "." and "..", control characters,
// broken UTF-8 and over-long keys are refused, so a path can never climb or smuggle.
Result<Path> ParsePath(std::string_view text);
std::string JoinPath(const Path& path);
// One key: the same rules as a path segment (also for the keys inside a written object).
bool IsValidKey(std::string_view key);

// Number of code points, or nothing when the text is not valid UTF-8.
std::optional<std::size_t> Utf8Length(std::string_view text);

}  // namespace cloud
