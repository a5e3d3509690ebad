#pragma once

#include "platform/core/Vector2.h"

#include <filesystem>
#include <memory>
#include <string>

struct SDL_Texture;

namespace engine {

// A picture loaded by resource path. Knows its file and native size without touching the GPU,
// so headless runs load sprites for free; the renderer makes textures the first time it draws
// one (SVG files are rasterised at the size they are drawn).
class Sprite {
public:
    enum class Format { Svg, Png, Placeholder };
    static constexpr float kPixelsPerUnit = 100.0f;

    Sprite(std::string resourcePath, std::filesystem::path file, Format format, Vector2 pixelSize);

    // The last part of the resource path ("3" for "Buttons/FoodCategory/3").
    const std::string& Name() const { return name_; }
    const std::string& ResourcePath() const { return path_; }
    const std::filesystem::path& File() const { return file_; }
    Format GetFormat() const { return format_; }
    Vector2 PixelSize() const { return pixelSize_; }
    // Its size in world units (metres) at scale 1.
    Vector2 WorldSize() const { return pixelSize_ / kPixelsPerUnit; }

    // --- the renderer's cache: one texture, re-rasterised when an SVG is drawn much larger or
    // smaller than it was made.
    struct TextureCache {
        std::shared_ptr<SDL_Texture> texture;
        int width = 0;
        int height = 0;
        bool failed = false;  // decoding failed once: draw the placeholder from now on
    };
    TextureCache& Cache() const { return cache_; }

private:
    std::string name_;
    std::string path_;
    std::filesystem::path file_;
    Format format_;
    Vector2 pixelSize_;
    mutable TextureCache cache_;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace engine
