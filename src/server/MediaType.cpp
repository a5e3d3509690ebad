/*
 * Finds a file's media type by looking up the lowercased text after its last dot in a fixed table,
 * with a cautious default for names the table does not cover.
 */
#include "server/MediaType.h"

#include <array>
#include <cctype>
#include <string>

namespace cloudserver {
namespace {

struct Entry {
    std::string_view extension;
    MediaType type;
};

// The two flags are compressible, then revalidate. Extensions must be lower case and without the
// dot, or the lookup never matches them.
constexpr std::array kTypes = {
    Entry{"html", {"text/html; charset=utf-8", true, true}},
    Entry{"js", {"text/javascript; charset=utf-8", true, true}},
    Entry{"mjs", {"text/javascript; charset=utf-8", true, true}},
    Entry{"css", {"text/css; charset=utf-8", true, true}},
    Entry{"wasm", {"application/wasm", true, true}},
    Entry{"data", {"application/octet-stream", true, true}},
    Entry{"webmanifest", {"application/manifest+json", true, true}},
    Entry{"json", {"application/json", true, true}},
    Entry{"txt", {"text/plain; charset=utf-8", true, true}},
    Entry{"svg", {"image/svg+xml", true, false}},
    Entry{"png", {"image/png", false, false}},
    Entry{"jpg", {"image/jpeg", false, false}},
    Entry{"jpeg", {"image/jpeg", false, false}},
    Entry{"webp", {"image/webp", false, false}},
    Entry{"ico", {"image/x-icon", true, false}},
    Entry{"ttf", {"font/ttf", true, false}},
    Entry{"otf", {"font/otf", true, false}},
    Entry{"woff2", {"font/woff2", false, false}},
    Entry{"wav", {"audio/wav", true, false}},
    Entry{"ogg", {"audio/ogg", false, false}},
    Entry{"mp3", {"audio/mpeg", false, false}},
};

}  // namespace

MediaType MediaType::ForName(std::string_view fileName) {
    // The last dot counts: "game.data.JS" is looked up as "js". "README" has no dot and "notes."
    // has an empty extension, so both fall through to the default.
    const std::size_t dot = fileName.rfind('.');
    if (dot != std::string_view::npos) {
        std::string extension(fileName.substr(dot + 1));
        // tolower is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes.
        for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const Entry& e : kTypes)
            if (e.extension == extension) return e.type;
    }
    // Asking again each time keeps a browser from holding a stale copy of an unknown kind of file.
    return MediaType{"application/octet-stream", true, true};
}

}  // namespace cloudserver
