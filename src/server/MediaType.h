#pragma once

#include <string_view>

namespace cloudserver {

// What a served file is, from its name: the Content-Type to send, whether gzip is worth trying
// (not for formats that are compressed already), and whether a browser must ask again each time.
struct MediaType {
    std::string_view contentType;
    bool compressible = false;
    // The page, the service worker, the manifest and the game's code and packed assets belong to
    // one build together and carry no build in their names, so a browser checks each (a 304 when
    // unchanged); a picture or a font may be a day old without harm.
    bool revalidate = true;

    static MediaType ForName(std::string_view fileName);
};

}  // namespace cloudserver
