#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Surface;

namespace engine {

// SVG pictures as the renderer rasterised them, kept between runs in the player's cache folder,
// so a start draws its first frame without rasterising again. An entry is named by the picture's
// file and size and holds the hash of the SVG's bytes it was made from and a checksum of its
// pixels: a changed picture, a damaged or cut-short entry is never used, but made again. A
// folder that cannot be written only means the pictures are rasterised every start.
class RasterCache {
public:
    // Turns an SVG's bytes into a surface of that size (the renderer's rasteriser), or null.
    using Rasterise = std::function<SDL_Surface*(std::string_view svg, int width, int height)>;

    // $XDG_CACHE_HOME/turtle-pet, else ~/.cache/turtle-pet; empty when neither can be told.
    static std::filesystem::path DefaultFolder();
    // The cache the renderer uses; with no folder (the default, and headless runs) it keeps
    // nothing and every picture is rasterised.
    static RasterCache& Shared();

    void SetFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
    const std::filesystem::path& Folder() const { return folder_; }

    // The picture of `svg` at width x height, from a sound entry for these very bytes, or
    // rasterised and kept. The caller frees it; null when the file cannot be read or rasterised.
    SDL_Surface* Load(const std::filesystem::path& svg, int width, int height, const Rasterise& rasterise);

    // Pictures rasterised since the last call are kept only now: a start shows its first frame
    // before it writes megabytes to the cache. The window's loop calls it after each frame.
    void WritePending();

    // The entry file a picture at that size goes to (for tests that damage one).
    std::filesystem::path EntryFor(const std::filesystem::path& svg, int width, int height) const;

private:
    SDL_Surface* Read(const std::filesystem::path& entry, std::uint64_t source) const;
    struct Pending {
        std::filesystem::path entry;
        std::uint64_t source = 0;
        std::uint32_t width = 0, height = 0, format = 0;
        std::vector<unsigned char> pixels;  // rows packed
    };
    void Write(const Pending& picture);

    std::filesystem::path folder_;
    std::vector<Pending> pending_;
    bool reportedUnwritable_ = false;
};

}  // namespace engine
