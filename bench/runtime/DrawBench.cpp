// One frame of 2,000 world sprites, 300 UI images and 50 texts through the engine, against the
// same draw calls made straight on SDL_Renderer. Both draw on SDL's software renderer into a
// 1080 x 1920 surface, so no display is needed; the "ratio" counter is engine time over raw time,
// measured alternately in the same run.
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/UiBuild.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int kSprites = 2000;
constexpr int kImages = 300;
constexpr int kTexts = 50;

struct Scene {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    std::unique_ptr<SdlRenderer> renderer = std::make_unique<SdlRenderer>(sdl);
    std::unique_ptr<Engine> engine;

    // What the raw loop draws: the same textures at the same places.
    struct RawQuad {
        // Borrowed: it belongs to a sprite's cache or to texts, so a quad must not outlive either.
        SDL_Texture* texture;
        SDL_FRect dst;
        double angle;
        SDL_Color color;
    };
    // Drawn front to back as stored: sprites, then images, then texts.
    std::vector<RawQuad> raw;

    explicit Scene(bool rotate) {
        StaticState::ResetAll();
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        // The same frame over and over would come back as one copy of the kept opening: these
        // cases measure the drawing itself.
        renderer->SetKeepsOpenings(false);
        engine = std::make_unique<Engine>();
        InstallRuntime(*engine, renderer.get());
        SceneObject& cam = engine->CreateObject("Camera");
        cam.tag = "MainCamera";
        cam.transform.SetPosition({0, 0, -10});
        cam.AddComponent<Camera>();
        Random::Seed(1);
        const SpritePtr star = Resources::LoadSpriteOrPlaceholder("Demo/star");
        for (int i = 0; i < kSprites; ++i) {
            SceneObject& o = engine->CreateObject("s");
            o.transform.SetPosition({Random::Range(-2.5f, 2.5f), Random::Range(-4.5f, 4.5f), 0});
            const float angle = Random::Range(0.0f, 360.0f);
            if (rotate) o.transform.SetLocalRotation(angle);
            o.transform.SetLocalScale({0.3f, 0.3f, 1});
            o.AddComponent<SpriteRenderer>(star, i % 7)->color = {1, 1, 1, 0.9f};
        }
        SceneObject& canvas = ui::MakeCanvas(*engine, "Canvas");
        const SpritePtr button = Resources::LoadSpriteOrPlaceholder("Demo/button");
        for (int i = 0; i < kImages; ++i)
            ui::MakeImage(canvas, "i", {static_cast<float>(i % 20) * 50 - 475, static_cast<float>(i / 20) * 60 - 450}, {44, 30}, button);
        for (int i = 0; i < kTexts; ++i)
            ui::MakeText(canvas, "t", {static_cast<float>(i % 5) * 200 - 400, static_cast<float>(i / 5) * 50 + 500}, {190, 44},
                         "Item " + std::to_string(i), 28);
        engine->Frame(1.0 / 60);  // textures and text caches are made here, outside the timing
        MakeRaw(*star, *button, rotate);
    }

    void MakeRaw(const Sprite& star, const Sprite& button, bool rotate) {
        // Take the textures the engine made, so both loops copy identical pixels.
        SDL_Texture* starTex = star.Cache().texture.get();
        SDL_Texture* buttonTex = button.Cache().texture.get();
        Random::Seed(1);
        // 1920 pixels over 10 world units give 192 pixels per unit; a star one unit wide, scaled
        // by 0.3, becomes 57.6 pixels.
        const float ppu = 1920.0f / 10.0f, w = star.WorldSize().x * 0.3f * ppu, h = star.WorldSize().y * 0.3f * ppu;
        for (int i = 0; i < kSprites; ++i) {
            const float x = Random::Range(-2.5f, 2.5f), y = Random::Range(-4.5f, 4.5f), a = Random::Range(0.0f, 360.0f);
            // World y points up and SDL's y down, so y and the angle change sign, and half the
            // size is taken off because dst starts at the top left corner. World (1, 1) has its
            // centre at pixel (732, 768). Alpha 230 is 0.9 of 255, rounded.
            raw.push_back({starTex, {540 + x * ppu - w / 2, 960 - y * ppu - h / 2, w, h}, rotate ? -a : 0.0, {255, 255, 255, 230}});
        }
        for (int i = 0; i < kImages; ++i) {
            const float x = static_cast<float>(i % 20) * 50 - 475, y = static_cast<float>(i / 20) * 60 - 450;
            // Canvas units are taken as pixels from the middle of the surface; 22 and 15 are half
            // of 44 x 30. The first image, at (-475, -450), starts at pixel (43, 1395).
            raw.push_back({buttonTex, {540 + x - 22, 960 - y - 15, 44, 30}, 0, {255, 255, 255, 255}});
        }
        // Texts: one pre-rendered texture each, as the engine keeps.
        TTF_Font* font = TTF_OpenFont(Resources::FontPath().string().c_str(), 28);
        for (int i = 0; i < kTexts && font; ++i) {
            // Rendered in white so that the colour set in RawFrame can tint it: white times black
            // gives the black text. The wrap width is the 190 of the engine's text boxes.
            SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, ("Item " + std::to_string(i)).c_str(), {255, 255, 255, 255}, 190);
            texts.push_back(SDL_CreateTextureFromSurface(sdl, s));
            const float x = static_cast<float>(i % 5) * 200 - 400, y = static_cast<float>(i / 5) * 50 + 500;
            // The box comes from the rendered size, not from 190 x 44, so the text is copied
            // unscaled. It reads s, which therefore has to live until after this line.
            raw.push_back({texts.back(), {540 + x - s->w / 2.0f, 960 - y - s->h / 2.0f, static_cast<float>(s->w), static_cast<float>(s->h)}, 0,
                           {0, 0, 0, 255}});
            SDL_FreeSurface(s);
        }
        if (font) TTF_CloseFont(font);
    }
    // Owned by the scene and destroyed in its destructor, unlike the star and button textures in
    // raw.
    std::vector<SDL_Texture*> texts;

    void RawFrame() {
        SDL_SetRenderDrawColor(sdl, 48, 77, 120, 255);
        SDL_RenderClear(sdl);
        // Null makes SDL turn each copy about the middle of its dst.
        const SDL_FPoint* centre = nullptr;
        for (const RawQuad& q : raw) {
            // Colour and alpha are state of the texture, not of the copy. Quads share textures,
            // and the engine draws with the star and button ones too, so both are set before every
            // copy.
            SDL_SetTextureColorMod(q.texture, q.color.r, q.color.g, q.color.b);
            SDL_SetTextureAlphaMod(q.texture, q.color.a);
            if (q.angle == 0.0) SDL_RenderCopyF(sdl, q.texture, nullptr, &q.dst);
            else SDL_RenderCopyExF(sdl, q.texture, nullptr, &q.dst, q.angle, centre, SDL_FLIP_NONE);
        }
    }
    void EngineFrame() { engine->Frame(1.0 / 60); }

    // The engine goes first because it was given a pointer to renderer. The text textures go
    // before the SDL renderer that made them, and the surface last, as the software renderer draws
    // into it.
    ~Scene() {
        engine.reset();
        for (SDL_Texture* t : texts) SDL_DestroyTexture(t);
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
};

// Argument 1: every sprite turned (SDL's software renderer rotates each copy, which dominates);
// 0: sprites upright, where the engine's own work shows more.
void BM_RawSdlFrame(benchmark::State& state) {
    // Built outside the loop, so loading, the first frame and MakeRaw are not timed.
    Scene scene(state.range(0) != 0);
    for (auto _ : state) scene.RawFrame();
}
BENCHMARK(BM_RawSdlFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_EngineFrame(benchmark::State& state) {
    Scene scene(state.range(0) != 0);
    for (auto _ : state) scene.EngineFrame();
}
BENCHMARK(BM_EngineFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_EngineOverRawRatio(benchmark::State& state) {
    Scene scene(state.range(0) != 0);
    double engineSeconds = 0, rawSeconds = 0;
    using clock = std::chrono::steady_clock;
    // Each pass times one engine frame and one raw frame back to back, so a slow spell of the
    // machine tends to hit both. The ratio is of the sums: 12 ms against 10 ms gives 1.2.
    for (auto _ : state) {
        auto t0 = clock::now();
        scene.EngineFrame();
        auto t1 = clock::now();
        scene.RawFrame();
        auto t2 = clock::now();
        engineSeconds += std::chrono::duration<double>(t1 - t0).count();
        rawSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["ratio"] = engineSeconds / rawSeconds;
    state.counters["engine_ms"] = engineSeconds * 1000.0 / static_cast<double>(state.iterations());
    state.counters["raw_ms"] = rawSeconds * 1000.0 / static_cast<double>(state.iterations());
}
// The engine's own share: the same frame with a renderer that takes the draw calls and does
// nothing with them (sorting, UI traversal, layout and the frame loop remain).
class DiscardingRenderer final : public Renderer {
public:
    bool IsNull() const override { return false; }
    // The same size as the scene's surface, so layout works with the same numbers.
    int Width() const override { return 1080; }
    int Height() const override { return 1920; }
    void BeginFrame(Color) override {}
    // DoNotOptimize keeps the compiler from dropping the work that filled d.
    void Draw(const SpriteDraw& d) override { benchmark::DoNotOptimize(d); ++calls; }
    void DrawText(const TextDraw& d) override { benchmark::DoNotOptimize(d); ++calls; }
    void SetClip(const RectF*) override {}
    void EndFrame() override {}
    bool SavePng(const std::filesystem::path&) override { return false; }
    // Sprite and text draws together, summed over all frames; clip changes are not counted.
    long calls = 0;
};

void BM_EngineFrameWithoutPixels(benchmark::State& state) {
    Scene scene(true);
    DiscardingRenderer discard;
    // The scene's first frame has already run on the real renderer, so the caches are filled
    // before the swap.
    scene.engine->GetSubsystem<RenderSystem>()->SetRenderer(&discard);
    for (auto _ : state) scene.EngineFrame();
    // One call for each sprite, image and text would make 2,350.
    state.counters["draws_per_frame"] = static_cast<double>(discard.calls) / static_cast<double>(state.iterations());
    // discard is destroyed before scene, so the engine must have its own renderer back before it
    // is torn down.
    scene.engine->GetSubsystem<RenderSystem>()->SetRenderer(scene.renderer.get());
}
BENCHMARK(BM_EngineFrameWithoutPixels)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_EngineOverRawRatio)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
