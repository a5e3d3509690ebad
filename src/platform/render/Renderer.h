#pragma once

#include "platform/core/Color.h"
#include "platform/render/Geometry.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

struct SDL_Texture;

namespace engine {

class Sprite;

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

// A Text's rendered texture, kept by the Text itself and remade only when what it shows changes.
struct TextCache {
    std::shared_ptr<SDL_Texture> texture;
    std::string text;
    int pixelSize = 0;
    int wrapWidth = 0;
    TextAlign align = TextAlign::Left;
    int width = 0;
    int height = 0;
    std::uint64_t renderer = 0;  // the renderer that made the texture

    TextCache() = default;
    // A copied Text draws its own texture.
    TextCache(const TextCache&) {}
    TextCache& operator=(const TextCache&) { return *this; }
};

// One picture (or a plain rectangle when `sprite` is none) in screen pixels, y downwards.
struct SpriteDraw {
    const Sprite* sprite = nullptr;
    RectF dst;                 // before rotation
    float angle = 0.0f;        // clockwise degrees about `pivot`
    Vector2 pivot;             // from dst's top-left corner
    bool flipX = false;
    bool flipY = false;
    Color color;
    RectF source{0, 0, 1, 1};  // the part of the picture shown, as fractions (fill amounts)
};

struct TextDraw {
    const std::string* text = nullptr;
    TextCache* cache = nullptr;
    float pixelSize = 16.0f;
    Color color;
    TextAlign align = TextAlign::Left;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
    bool wrap = true;
    RectF box;  // screen pixels, before rotation
    float angle = 0.0f;
    Vector2 pivot;
};

// Where frames go. The SDL renderer draws them; the null renderer of headless runs is never
// even asked (RenderSystem skips the whole pass), so a headless frame costs no drawing at all.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual bool IsNull() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void BeginFrame(Color clear) = 0;
    virtual void Draw(const SpriteDraw& draw) = 0;
    virtual void DrawText(const TextDraw& draw) = 0;
    // Clips later draws to this screen rectangle; none lifts the clip.
    virtual void SetClip(const RectF* clip) = 0;
    virtual void EndFrame() = 0;
    // Writes what was drawn last as a PNG file.
    virtual bool SavePng(const std::filesystem::path& file) = 0;
    // Makes what drawing `draw` would leave made for later frames (a picture's texture, at the
    // size this draw asks for), and draws nothing.
    virtual void Prepare(const SpriteDraw&) {}
};

class NullRenderer final : public Renderer {
public:
    bool IsNull() const override { return true; }
    int Width() const override { return 0; }
    int Height() const override { return 0; }
    void BeginFrame(Color) override {}
    void Draw(const SpriteDraw&) override {}
    void DrawText(const TextDraw&) override {}
    void SetClip(const RectF*) override {}
    void EndFrame() override {}
    bool SavePng(const std::filesystem::path&) override { return false; }
};

}  // namespace engine
