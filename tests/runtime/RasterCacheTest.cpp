/*
 * Checks a cache that keeps rasterised SVG pictures on disk, including damaged entries and a
 * folder that cannot be written. A fake rasteriser counts its calls, so a hit shows as an
 * unchanged count and a miss as one more. The fixture's Load follows the order the cache needs:
 * the surface is handed out first, and WritePending then stores what was rasterised. The last test
 * stands apart and checks which folder the environment variables select.
 */
#include "platform/core/Log.h"
#include "platform/resources/RasterCache.h"
#include "support/ScratchDir.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A rasteriser that counts its calls and paints every pixel from the SVG's bytes, so a picture
// from the cache can be told from one made for other bytes. Like the real one it may give a
// pixel more than asked, keeping the picture's shape.
struct FakeRasteriser {
    int calls = 0;
    int extra = 0;
    RasterCache::Rasterise Function() {
        return [this](std::string_view svg, int w, int h) {
            ++calls;
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w + extra, h + extra, 32, SDL_PIXELFORMAT_ABGR8888);
            auto* p = static_cast<Uint32*>(s->pixels);
            // Only the text's length enters the value, so two SVG texts must differ in length to
            // give different pixels. The flat index fits because rows of 32-bit pixels have no
            // padding here.
            for (int i = 0; i < s->w * s->h; ++i) p[i] = static_cast<Uint32>(svg.size() * 2654435761u + static_cast<unsigned>(i));
            return s;
        };
    }
};

// Takes ownership of the surface and frees it, so the caller must not use it afterwards; null is
// not accepted. Rows are stepped by pitch, which may be wider than the visible pixels.
std::vector<Uint32> Pixels(SDL_Surface* s) {
    std::vector<Uint32> out;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const char*>(s->pixels) + y * s->pitch);
        out.insert(out.end(), row, row + s->w);
    }
    SDL_FreeSurface(s);
    return out;
}

struct RasterCacheTest : ::testing::Test {
    fs::path dir = testsupport::TestScratchDir("tp-raster-cache");
    fs::path svg = dir / "art" / "shell.svg";
    RasterCache cache;
    FakeRasteriser raster;

    void SetUp() override {
        // A run that was broken off may have left entries behind, and a hit on one would throw the
        // call counts off.
        fs::remove_all(dir);
        fs::create_directories(svg.parent_path());
        WriteSvg("<svg width=\"10\" height=\"10\"/>");
        cache.SetFolder(dir / "cache");
    }
    void TearDown() override { fs::remove_all(dir); }
    void WriteSvg(const std::string& text) { std::ofstream(svg, std::ios::binary | std::ios::trunc) << text; }
    // As the window's loop does: the frame, then what it rasterised written.
    std::vector<Uint32> Load(int w = 40, int h = 30) {
        // Pixels frees the surface before WritePending runs, so the pending entry must not depend
        // on the caller keeping it.
        std::vector<Uint32> out = Pixels(cache.Load(svg, w, h, raster.Function()));
        cache.WritePending();
        return out;
    }
};

TEST_F(RasterCacheTest, APictureIsRasterisedOnceAndTheNextLoadGivesTheSamePixels) {
    raster.extra = 1;  // the rasteriser's own rounding: the entry is still found
    const std::vector<Uint32> first = Load();
    EXPECT_EQ(first.size(), 41u * 31u);
    EXPECT_EQ(Load(), first);
    RasterCache another;  // the next start
    another.SetFolder(dir / "cache");
    // The second cache object shares nothing with the first but the folder, so a hit here has to
    // come from disk.
    EXPECT_EQ(Pixels(another.Load(svg, 40, 30, raster.Function())), first);
    EXPECT_EQ(raster.calls, 1);
    // Another size is another picture.
    Load(80, 60);
    EXPECT_EQ(raster.calls, 2);
}

TEST_F(RasterCacheTest, NothingIsWrittenBeforeTheFrameIsDone) {
    // Calls the cache directly, since the fixture's Load would write the entry at once.
    Pixels(cache.Load(svg, 40, 30, raster.Function()));
    EXPECT_FALSE(fs::exists(cache.EntryFor(svg, 40, 30)));
    cache.WritePending();
    EXPECT_TRUE(fs::exists(cache.EntryFor(svg, 40, 30)));
}

TEST_F(RasterCacheTest, AChangedPictureIsRasterisedAnew) {
    const std::vector<Uint32> before = Load();
    // The new text has 41 bytes against 29, which is what makes the fake paint other pixels for
    // the same path and size.
    WriteSvg("<svg width=\"10\" height=\"10\"><rect/></svg>");
    const std::vector<Uint32> after = Load();
    EXPECT_EQ(raster.calls, 2);
    EXPECT_NE(after, before);
    EXPECT_EQ(Load(), after);
    EXPECT_EQ(raster.calls, 2);
}

TEST_F(RasterCacheTest, ADamagedEntryIsNeverUsedButMadeAgain) {
    struct Damage {
        const char* what;
        std::function<void(const fs::path&)> apply;
    };
    // Reads the whole file and closes it before opening it again, because truncating first would
    // lose the bytes to be changed.
    auto edit = [](const fs::path& f, auto change) {
        std::ifstream in(f, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        change(bytes);
        std::ofstream(f, std::ios::binary | std::ios::trunc) << bytes;
    };
    const std::vector<Damage> damages = {
        {"a flipped pixel bit", [&](const fs::path& f) { edit(f, [](std::string& b) { b[b.size() / 2] ^= 0x10; }); }},
        {"cut short", [&](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 7); }},
        {"bytes after its end", [&](const fs::path& f) { edit(f, [](std::string& b) { b += "more"; }); }},
        {"a wrong size in its header", [&](const fs::path& f) { edit(f, [](std::string& b) { b[8] ^= 0x01; }); }},
        {"a huge size in its header", [&](const fs::path& f) { edit(f, [](std::string& b) { b[11] = '\x7f'; }); }},
        {"not an entry at all", [&](const fs::path& f) { std::ofstream(f, std::ios::trunc) << "hello"; }},
        {"empty", [&](const fs::path& f) { fs::resize_file(f, 0); }},
    };
    const std::vector<Uint32> sound = Load();
    for (const Damage& d : damages) {
        const fs::path entry = cache.EntryFor(svg, 40, 30);
        // Each round needs an intact entry to damage; after the first round it is the one the
        // previous round's reload wrote.
        ASSERT_TRUE(fs::exists(entry)) << d.what;
        d.apply(entry);
        const int calls = raster.calls;
        EXPECT_EQ(Load(), sound) << d.what;
        // One more call means the damage was noticed; the second Load must leave the count there,
        // which shows that a usable entry took its place.
        EXPECT_EQ(raster.calls, calls + 1) << d.what << ": the damaged entry was used";
        EXPECT_EQ(Load(), sound) << d.what;
        EXPECT_EQ(raster.calls, calls + 1) << d.what << ": the entry was not made again";
    }
}

TEST_F(RasterCacheTest, AFolderThatCannotBeWrittenStillGivesEveryPictureAndSaysSoOnce) {
    // Root writes anywhere; a folder under a regular file can never be made.
    std::ofstream(dir / "blocker") << "x";
    cache.SetFolder(dir / "blocker" / "cache");
    LogCapture capture;
    const std::vector<Uint32> first = Load();
    EXPECT_EQ(Load(), first);
    Load(80, 60);
    EXPECT_EQ(raster.calls, 3);
    EXPECT_EQ(capture.Texts(LogLevel::Warning).size(), 1u);
    EXPECT_FALSE(fs::exists(dir / "blocker" / "cache"));
    for (const auto& e : fs::directory_iterator(dir)) EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();
}

TEST_F(RasterCacheTest, NoFolderKeepsNothingAndAMissingPictureGivesNone) {
    cache.SetFolder({});
    Load();
    // The same cache object is asked twice, so two calls show that nothing is kept in memory
    // either.
    Load();
    EXPECT_EQ(raster.calls, 2);
    EXPECT_FALSE(fs::exists(dir / "cache"));
    cache.SetFolder(dir / "cache");
    // A missing file gives null without reaching the rasteriser, so the count stays at 2.
    EXPECT_EQ(cache.Load(dir / "art" / "none.svg", 40, 30, raster.Function()), nullptr);
    EXPECT_EQ(raster.calls, 2);
}

TEST(RasterCacheFolderTest, TheUsersCacheFolderFollowsXdgAndFallsBackToHome) {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    // Copied because setenv may invalidate what getenv returned; later the pointers serve only to
    // tell unset from empty.
    const std::string keepXdg = xdg ? xdg : "", keepHome = home ? home : "";
    setenv("HOME", "/home/player", 1);
    setenv("XDG_CACHE_HOME", "/var/cache/player", 1);
    EXPECT_EQ(RasterCache::DefaultFolder(), fs::path("/var/cache/player/turtle-pet"));
    setenv("XDG_CACHE_HOME", "relative/cache", 1);  // not absolute: ignored, as the standard says
    EXPECT_EQ(RasterCache::DefaultFolder(), fs::path("/home/player/.cache/turtle-pet"));
    unsetenv("XDG_CACHE_HOME");
    EXPECT_EQ(RasterCache::DefaultFolder(), fs::path("/home/player/.cache/turtle-pet"));
    xdg ? setenv("XDG_CACHE_HOME", keepXdg.c_str(), 1) : unsetenv("XDG_CACHE_HOME");
    home ? setenv("HOME", keepHome.c_str(), 1) : unsetenv("HOME");
}

}  // namespace
