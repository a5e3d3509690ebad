#pragma once

#include "platform/render/Renderer.h"

#include <cstdint>
#include <map>
#include <memory>

struct SDL_Renderer;
struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace engine {

// Draws on an SDL_Renderer (a window's, or a software one on a surface for headless screenshots).
// It does not own the SDL renderer, only the fonts and the textures it makes.
class SdlRenderer final : public Renderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    bool IsNull() const override { return false; }
    int Width() const override;
    int Height() const override;
    void BeginFrame(Color clear) override;
    void Draw(const SpriteDraw& draw) override;
    void DrawText(const TextDraw& draw) override;
    void SetClip(const RectF* clip) override;
    void EndFrame() override;
    bool SavePng(const std::filesystem::path& file) override;

    SDL_Renderer* Native() const { return renderer_; }
    // True for window renderers, whose EndFrame presents; surface renderers just keep the pixels.
    void SetPresents(bool presents) { presents_ = presents; }

private:
    SDL_Texture* TextureFor(const Sprite& sprite, float drawWidth, float drawHeight);
    void DrawPlaceholder(const SpriteDraw& draw);
    TTF_Font* Font(int pixelSize);

    SDL_Renderer* renderer_;
    std::uint64_t generation_;
    bool presents_ = true;
    bool fontMissingReported_ = false;
    bool ttf_ = false;
    struct FontCloser {
        void operator()(TTF_Font* f) const;
    };
    std::map<int, std::unique_ptr<TTF_Font, FontCloser>> fonts_;
};

}  // namespace engine
