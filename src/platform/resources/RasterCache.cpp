#include "platform/resources/RasterCache.h"

#include "platform/core/Log.h"

#include <SDL.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace engine {
namespace fs = std::filesystem;
namespace {

constexpr std::array<char, 4> kMagic{'T', 'P', 'R', 'C'};
constexpr std::uint32_t kVersion = 2;

struct Header {
    std::array<char, 4> magic = kMagic;
    std::uint32_t version = kVersion;
    std::uint32_t width = 0;  // of the pixels kept
    std::uint32_t height = 0;
    std::uint32_t format = 0;  // SDL_PixelFormatEnum of 32-bit pixels, rows packed
    std::uint32_t reserved = 0;
    std::uint64_t source = 0;  // hash of the SVG's bytes and the size asked for
    std::uint64_t pixels = 0;  // checksum of the pixels that follow
};

// FNV-1a, a byte at a time: for the SVG's few kilobytes.
std::uint64_t HashBytes(std::string_view bytes, std::uint64_t h = 0xcbf29ce484222325ull) {
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

// Four lanes of eight bytes a step, for megabytes of pixels (the lanes' multiplications overlap):
// any flipped bit or moved word changes it.
std::uint64_t Checksum(const unsigned char* data, std::size_t size) {
    constexpr std::uint64_t kMul = 0xff51afd7ed558ccdull;
    std::uint64_t lane[4] = {0x9e3779b97f4a7c15ull ^ size, 0xc2b2ae3d27d4eb4full, 0x165667b19e3779f9ull, 0x27d4eb2f165667c5ull};
    std::size_t i = 0;
    for (; i + 32 <= size; i += 32)
        for (int k = 0; k < 4; ++k) {
            std::uint64_t w = 0;
            std::memcpy(&w, data + i + 8 * k, 8);
            lane[k] = (lane[k] ^ w) * kMul;
            lane[k] ^= lane[k] >> 32;
        }
    std::uint64_t h = lane[0];
    for (int k = 1; k < 4; ++k) h = (h ^ lane[k]) * kMul;
    for (; i < size; ++i) h = (h ^ data[i]) * 0x100000001b3ull;
    return h ^ (h >> 29);
}

// Through SDL_RWops, as every game file is read: on a phone the pictures sit in the package.
bool ReadWhole(const fs::path& file, std::string& out) {
    std::size_t size = 0;
    void* data = SDL_LoadFile(file.string().c_str(), &size);
    if (!data) return false;
    out.assign(static_cast<const char*>(data), size);
    SDL_free(data);
    return true;
}

struct RwClose {
    void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};

}  // namespace

fs::path RasterCache::DefaultFolder() {
#ifdef __EMSCRIPTEN__
    // A page's files live in its memory until it closes: keeping pictures there would only cost
    // memory the next start never sees.
    return {};
#endif
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "turtle-pet";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".cache" / "turtle-pet";
    return {};
}

RasterCache& RasterCache::Shared() {
    static RasterCache cache;
    return cache;
}

fs::path RasterCache::EntryFor(const fs::path& svg, int width, int height) const {
    char name[64];
    std::snprintf(name, sizeof name, "%016llx-%dx%d.px", static_cast<unsigned long long>(HashBytes(svg.string())), width, height);
    return folder_ / name;
}

SDL_Surface* RasterCache::Load(const fs::path& svg, int width, int height, const Rasterise& rasterise) {
    std::string bytes;
    if (!ReadWhole(svg, bytes)) return nullptr;
    if (folder_.empty()) return rasterise(bytes, width, height);
    const std::uint32_t size[2] = {static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
    const std::uint64_t source = HashBytes(std::string_view(reinterpret_cast<const char*>(size), sizeof size), HashBytes(bytes));
    const fs::path entry = EntryFor(svg, width, height);
    if (SDL_Surface* kept = Read(entry, source)) return kept;
    SDL_Surface* made = rasterise(bytes, width, height);
    if (!made || SDL_BITSPERPIXEL(made->format->format) != 32 || SDL_MUSTLOCK(made)) return made;
    Pending p{entry, source, static_cast<std::uint32_t>(made->w), static_cast<std::uint32_t>(made->h), made->format->format, {}};
    const std::size_t row = static_cast<std::size_t>(made->w) * 4;
    p.pixels.resize(row * static_cast<std::size_t>(made->h));
    const auto* from = static_cast<const unsigned char*>(made->pixels);
    for (int y = 0; y < made->h; ++y)
        std::memcpy(p.pixels.data() + y * row, from + static_cast<std::size_t>(y) * static_cast<std::size_t>(made->pitch), row);
    pending_.push_back(std::move(p));
    return made;
}

void RasterCache::WritePending() {
    std::vector<Pending> batch;
    batch.swap(pending_);
    for (const Pending& p : batch) Write(p);
}

SDL_Surface* RasterCache::Read(const fs::path& entry, std::uint64_t source) const {
    std::unique_ptr<SDL_RWops, RwClose> in(SDL_RWFromFile(entry.string().c_str(), "rb"));
    if (!in) return nullptr;
    Header h;
    if (SDL_RWread(in.get(), &h, sizeof h, 1) != 1) return nullptr;
    // The rasteriser keeps the picture's shape, so its size may be a pixel off the one asked for;
    // the source hash holds the size asked for.
    constexpr std::uint32_t kLargest = 16384;
    if (h.magic != kMagic || h.version != kVersion || h.source != source || h.width == 0 || h.height == 0 ||
        h.width > kLargest || h.height > kLargest || SDL_BITSPERPIXEL(h.format) != 32 || SDL_ISPIXELFORMAT_FOURCC(h.format))
        return nullptr;
    const std::size_t size = static_cast<std::size_t>(h.width) * h.height * 4;
    if (SDL_RWsize(in.get()) != static_cast<Sint64>(sizeof h + size)) return nullptr;  // cut short, or grown
    // Read straight into the surface's own pixels (rows of 32-bit pixels are packed), which SDL
    // then frees with it: a megabyte picture is not first cleared, then copied.
    void* pixels = SDL_malloc(size);
    if (!pixels) return nullptr;
    if (SDL_RWread(in.get(), pixels, 1, size) != size || Checksum(static_cast<unsigned char*>(pixels), size) != h.pixels) {
        SDL_free(pixels);
        return nullptr;
    }
    const int w = static_cast<int>(h.width), ht = static_cast<int>(h.height);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, ht, 32, w * 4, h.format);
    if (!s) {
        SDL_free(pixels);
        return nullptr;
    }
    s->flags &= ~static_cast<Uint32>(SDL_PREALLOC);
    return s;
}

void RasterCache::Write(const Pending& p) {
    Header h;
    h.width = p.width;
    h.height = p.height;
    h.format = p.format;
    h.source = p.source;
    h.pixels = Checksum(p.pixels.data(), p.pixels.size());
    std::error_code ec;
    fs::create_directories(folder_, ec);
    // Whole or not at all: a run killed mid-write leaves a stray temporary, never a short entry.
    const fs::path temp = p.entry.string() + ".tmp" + std::to_string(::getpid());
    bool written = false;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        written = out && out.write(reinterpret_cast<const char*>(&h), sizeof h) &&
                  out.write(reinterpret_cast<const char*>(p.pixels.data()), static_cast<std::streamsize>(p.pixels.size())) &&
                  out.flush();
    }
    std::error_code renamed;
    if (written) fs::rename(temp, p.entry, renamed);
    if (!written || renamed) {
        fs::remove(temp, ec);
        if (!reportedUnwritable_) {
            reportedUnwritable_ = true;
            LogWarning("Picture cache: cannot write in " + folder_.string() + ": pictures are drawn anew each start");
        }
    }
}

}  // namespace engine
