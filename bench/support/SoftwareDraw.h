/*
 * Times a frame twice on one SDL_Renderer: once as the engine draws it, once as a bare replay.
 * Draw calls are passed on to an SdlRenderer and sprites and texts are also recorded, from
 * BeginFrame, which empties the lists and starts the clock, to EndFrame, which stops it. EndFrame
 * then replays the two lists, merged back into their order, and times that too. The totals build
 * up over the frames until Report turns them into benchmark counters.
 */
#pragma once

// A minigame's frames drawn for real on SDL's software renderer (a 1080 x 1920 surface, so no
// display is needed), against their floor: the same pictures and texts copied straight onto a
// bare SDL_Renderer in the same run. The engine's draw pass is timed from its frame's start to
// its end; the bare copy replays that frame's draws with the very textures the engine made.
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/SdlRenderer.h"
#include "platform/resources/Sprite.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace benchsupport {

// It registers its own address with the render system while it lives, so it must be destroyed
// before that system is.
class SoftwareDraw final : public engine::Renderer {
public:
    explicit SoftwareDraw(engine::RenderSystem& system) : system_(system), previous_(system.GetRenderer()) {
        engine::Screen::SetSize(1080, 1920);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        system_.SetRenderer(this);
    }
    ~SoftwareDraw() override {
        // The system gets its earlier renderer back before anything is torn down. The rest goes in
        // reverse of its making, since each piece uses the one made before it.
        system_.SetRenderer(previous_);
        renderer_.reset();
        SDL_DestroyRenderer(sdl_);
        SDL_FreeSurface(surface_);
    }

    bool IsNull() const override { return false; }
    int Width() const override { return renderer_->Width(); }
    int Height() const override { return renderer_->Height(); }
    void BeginFrame(engine::Color clear) override {
        start_ = Clock::now();
        clear_ = clear;
        // clear() keeps the vectors' capacity, so once they have grown, recording a similar frame
        // needs no new memory inside the timed span.
        sprites_.clear();
        texts_.clear();
        renderer_->BeginFrame(clear);
    }
    void Draw(const engine::SpriteDraw& d) override {
        renderer_->Draw(d);
        sprites_.push_back({d, texts_.size()});
    }
    void DrawText(const engine::TextDraw& d) override {
        renderer_->DrawText(d);
        texts_.push_back({d, sprites_.size()});
    }
    void SetClip(const engine::RectF* clip) override { renderer_->SetClip(clip); }
    void EndFrame() override {
        renderer_->EndFrame();
        // One reading ends the engine's span and begins the replay's, so nothing falls between
        // them uncounted.
        const auto drawn = Clock::now();
        const double engineSeconds = std::chrono::duration<double>(drawn - start_).count();
        BareFrame();
        const double bareSeconds = std::chrono::duration<double>(Clock::now() - drawn).count();
        // The first frame makes the textures and text pictures; the figures are of those after.
        if (!warm_) {
            warm_ = true;
            return;
        }
        engineSeconds_ += engineSeconds;
        bareSeconds_ += bareSeconds;
        slowest_ = std::max(slowest_, engineSeconds);
        ++frames_;
    }
    bool SavePng(const std::filesystem::path& file) override { return renderer_->SavePng(file); }

    // The figures of the frames drawn so far.
    void Report(benchmark::State& state) const {
        // At least 1, so a report before any counted frame divides by one and gives zeros. Totals
        // of 0.30 s and 0.20 s over 100 frames give 3 ms, 2 ms and a ratio of 1.5.
        const double n = static_cast<double>(std::max(1L, frames_));
        state.counters["draw_ms"] = engineSeconds_ * 1000.0 / n;
        state.counters["bare_ms"] = bareSeconds_ * 1000.0 / n;
        state.counters["ratio"] = bareSeconds_ > 0 ? engineSeconds_ / bareSeconds_ : 0.0;
        state.counters["slowest_draw_ms"] = slowest_ * 1000.0;
        state.counters["frames"] = n;
    }

private:
    using Clock = std::chrono::steady_clock;
    struct Sprite {
        engine::SpriteDraw draw;
        std::size_t textsBefore;
    };
    struct Text {
        engine::TextDraw draw;
        std::size_t spritesBefore;
    };

    // Clamped before scaling, so the cast cannot wrap: 1.5 gives 255, and 0.5 gives 127.5, rounded
    // to 128.
    static Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

    void Copy(SDL_Texture* t, const SDL_Rect* src, const SDL_FRect& dst, engine::Color color, double angle, SDL_FPoint pivot,
              int flip) {
        // SDL keeps these on the texture, so a copy that skipped them would take the tint and
        // alpha of the last one.
        SDL_SetTextureColorMod(t, Channel(color.r), Channel(color.g), Channel(color.b));
        SDL_SetTextureAlphaMod(t, Channel(color.a));
        if (angle == 0.0 && flip == 0) SDL_RenderCopyF(sdl_, t, src, &dst);
        else SDL_RenderCopyExF(sdl_, t, src, &dst, angle, &pivot, static_cast<SDL_RendererFlip>(flip));
    }
    void BareSprite(const engine::SpriteDraw& d) {
        if (d.dst.w <= 0.0f || d.dst.h <= 0.0f || d.color.a <= 0.0f) return;
        const SDL_FRect dst{d.dst.x, d.dst.y, d.dst.w, d.dst.h};
        const engine::Sprite::TextureCache* c = d.sprite ? &d.sprite->Cache() : nullptr;
        // Without a texture the sprite is a plain filled rectangle, with angle and flips left out.
        if (!c || !c->texture) {
            SDL_SetRenderDrawColor(sdl_, Channel(d.color.r), Channel(d.color.g), Channel(d.color.b), Channel(d.color.a));
            SDL_RenderFillRectF(sdl_, &dst);
            return;
        }
        const auto w = static_cast<float>(c->width), h = static_cast<float>(c->height);
        // The source is in fractions of the texture: x 0.5 and w 0.5 of a 100 pixel width give
        // pixels 50 to 99. A sliver that rounds to nothing still takes one pixel.
        const SDL_Rect src{static_cast<int>(std::lround(d.source.x * w)), static_cast<int>(std::lround(d.source.y * h)),
                           std::max(1, static_cast<int>(std::lround(d.source.w * w))),
                           std::max(1, static_cast<int>(std::lround(d.source.h * h)))};
        Copy(c->texture.get(), &src, dst, d.color, d.angle, {d.pivot.x, d.pivot.y},
             (d.flipX ? SDL_FLIP_HORIZONTAL : 0) | (d.flipY ? SDL_FLIP_VERTICAL : 0));
    }
    void BareText(const engine::TextDraw& d) {
        if (!d.cache || !d.cache->texture || d.color.a <= 0.0f) return;
        const auto w = static_cast<float>(d.cache->width), h = static_cast<float>(d.cache->height);
        // The text keeps its picture's size and only moves within the box. For a box at x 100, 400
        // wide, a 200 wide picture starts at 100, 200 when centred or 300 when right-aligned.
        float x = d.box.x, y = d.box.y;
        if (d.align == engine::TextAlign::Center) x += (d.box.w - w) * 0.5f;
        if (d.align == engine::TextAlign::Right) x += d.box.w - w;
        if (d.verticalAlign == engine::TextVerticalAlign::Middle) y += (d.box.h - h) * 0.5f;
        if (d.verticalAlign == engine::TextVerticalAlign::Bottom) y += d.box.h - h;
        const SDL_FRect dst{std::round(x), std::round(y), w, h};
        // The pivot is given from the box's corner, but SDL wants it from the picture's. In the
        // centred case above, pivot 200 becomes 100 + 200 - 200 = 100, the picture's middle.
        Copy(d.cache->texture.get(), nullptr, dst, d.color, d.angle, {d.box.x + d.pivot.x - dst.x, d.box.y + d.pivot.y - dst.y}, 0);
    }
    // The frame's draws in their order, with nothing of the engine around them.
    void BareFrame() {
        // A clip left by the engine's pass would stay in force on the shared renderer and cut the
        // replay short.
        SDL_RenderSetClipRect(sdl_, nullptr);
        SDL_SetRenderDrawColor(sdl_, Channel(clear_.r), Channel(clear_.g), Channel(clear_.b), 255);
        SDL_RenderClear(sdl_);
        std::size_t s = 0, t = 0;
        while (s < sprites_.size() || t < texts_.size()) {
            // A text goes out once the sprites recorded before it have. For sprite A, text T,
            // sprite B, T holds 1: it waits while s is 0, follows A, and B comes last.
            if (t < texts_.size() && (s >= sprites_.size() || texts_[t].spritesBefore <= s)) BareText(texts_[t++].draw);
            else BareSprite(sprites_[s++].draw);
        }
        // What the software renderer batched is drawn before the clock stops.
        SDL_RenderFlush(sdl_);
    }

    engine::RenderSystem& system_;
    engine::Renderer* previous_;
    // Members are initialised in declaration order, and each of these three is built from the one
    // above, so they must not be reordered.
    SDL_Surface* surface_ = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl_ = SDL_CreateSoftwareRenderer(surface_);
    std::unique_ptr<engine::SdlRenderer> renderer_ = std::make_unique<engine::SdlRenderer>(sdl_);
    Clock::time_point start_;
    engine::Color clear_;
    std::vector<Sprite> sprites_;
    std::vector<Text> texts_;
    double engineSeconds_ = 0, bareSeconds_ = 0, slowest_ = 0;
    long frames_ = 0;
    bool warm_ = false;
};

}  // namespace benchsupport
