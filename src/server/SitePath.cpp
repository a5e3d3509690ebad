#include "server/SitePath.h"

#include <cstddef>

namespace cloudserver {
namespace {

constexpr std::size_t kMaxPathBytes = 1024;

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool SitePath::PlainName(std::string_view name) { return !name.empty() && name.front() != '.'; }

std::optional<std::string> SitePath::FromUrlPath(std::string_view path) {
    if (path.empty() || path.front() != '/' || path.size() > kMaxPathBytes) return std::nullopt;
    if (path == "/") return "index.html";
    std::string relative;
    std::string name;
    // Names are checked after decoding, each on its own, so "%2e%2e" is ".." and "%2f" never
    // joins two names into one.
    auto endName = [&]() {
        if (!PlainName(name)) return false;
        if (!relative.empty()) relative += '/';
        relative += name;
        name.clear();
        return true;
    };
    for (std::size_t i = 1; i < path.size(); ++i) {
        char c = path[i];
        if (c == '/') {
            if (!endName()) return std::nullopt;
            continue;
        }
        if (c == '%') {
            const int hi = i + 2 < path.size() ? HexValue(path[i + 1]) : -1;
            const int lo = hi >= 0 ? HexValue(path[i + 2]) : -1;
            if (lo < 0) return std::nullopt;
            c = static_cast<char>(hi * 16 + lo);
            i += 2;
            if (c == '/') return std::nullopt;
        }
        if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return std::nullopt;
        name += c;
    }
    if (!endName()) return std::nullopt;  // also a folder's path ("/assets/"): only "/" has a page
    return relative;
}

}  // namespace cloudserver
