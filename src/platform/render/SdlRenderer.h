#pragma once

#include "platform/render/DrawHash.h"
#include "platform/render/Renderer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <variant>
#include <vector>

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
    void Prepare(const SpriteDraw& draw) override;

    SDL_Renderer* Native() const { return renderer_; }
    // True for window renderers, whose EndFrame presents; surface renderers just keep the pixels.
    void SetPresents(bool presents) { presents_ = presents; }
    // Whether a frame's opening draws that repeat the last frame's are copied back whole (on by
    // default on software renderers, never on others); off, every draw is put down as it comes.
    void SetKeepsOpenings(bool keeps) { keepsOpenings_ = keeps && software_; }

private:
    // --- the opening kept as a picture: on a software renderer, the draws a frame opens with that
    // are the same as the last frame's (a background, a board's frame) are put down once, their
    // pixels kept, and copied back whole in later frames that open with them again.
    struct Clip {
        bool set = false;
        RectF rect;
    };
    using Command = std::variant<SpriteDraw, TextDraw, Clip>;
    void Take(const Command& command, float area);
    void Put(const Command& command);
    void PutClear();
    void PutPending();
    void KeepOpening(std::size_t length);
    void FinishFrame();
    void DrawNow(const SpriteDraw& draw);
    void DrawTextNow(const TextDraw& draw);
    void SetClipNow(const RectF* clip);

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

    bool software_ = false;  // only there: reading a GPU's pixels back stalls it
    bool keepsOpenings_ = false;
    Color clear_;
    DrawHash running_;
    std::vector<std::uint64_t> hashes_, lastHashes_;  // after each command of this frame, the last
    std::vector<float> areas_;                         // pixels drawn up to each command
    std::vector<Command> pending_;                     // held while they may be the kept opening
    bool deferring_ = false;
    bool divergedFromLast_ = false;
    bool finished_ = true;
    struct Opening {
        std::shared_ptr<SDL_Texture> texture;
        std::size_t length = 0;  // commands it holds
        std::uint64_t hash = 0;
        float area = 0.0f;
        int width = 0, height = 0;
    } opening_;
};

}  // namespace engine
