/*
 * Turns slash-separated text into a list of checked keys and back. ParsePath cuts the text at each
 * slash and passes every piece through IsValidKey, which in turn relies on Utf8Length to reject
 * broken encoding. JoinPath does no checking, so it reverses ParsePath only for keys that passed.
 */
#include "cloud/Path.h"

namespace cloud {

// The lead byte gives the number of continuation bytes, and each adds six bits: E2 82 AC starts at
// 2, becomes 130, then 0x20AC, and counts as one. C0 AF would decode to '/', but is refused as
// overlong.
std::optional<std::size_t> Utf8Length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        char32_t cp = 0;
        if (c < 0x80) { cp = c; }
        else if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
        else return std::nullopt;
        if (i + extra >= text.size() && extra > 0) return std::nullopt;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms and surrogates would let two spellings of one name coexist.
        if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) ||
            cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return std::nullopt;
        i += extra + 1;
        ++count;
    }
    return count;
}

bool IsValidKey(std::string_view key) {
    if (key.empty() || key.size() > kMaxKeyBytes || key == "." || key == "..") return false;
    for (char ch : key) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F || c == '/') return false;
    }
    return Utf8Length(key).has_value();
}

Result<Path> ParsePath(std::string_view text) {
    Path path;
    if (text.empty()) return path;
    std::size_t start = 0;
    // A trailing slash still yields a last, empty segment: for "a/", start becomes 2 and the empty
    // rest is refused.
    while (true) {
        const std::size_t slash = text.find('/', start);
        const std::string_view seg = text.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (!IsValidKey(seg)) return Error{ErrorCode::BadRequest, "bad path: each segment must be a non-empty key without control characters, '.' or '..'"};
        path.emplace_back(seg);
        if (path.size() > kMaxPathDepth) return Error{ErrorCode::BadRequest, "bad path: too deep"};
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return path;
}

std::string JoinPath(const Path& path) {
    std::string out;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (i) out += '/';
        out += path[i];
    }
    return out;
}

}  // namespace cloud
