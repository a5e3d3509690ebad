#include "UiFixture.h"

#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/SdlRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "support/ScratchDir.h"

#include <SDL.h>

#include <string_view>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A software surface to draw a frame on, and its pixels.
struct Surface {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    std::unique_ptr<SdlRenderer> renderer = std::make_unique<SdlRenderer>(sdl);
    ~Surface() {
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    // Pictures keep one texture, made by one renderer: a second surface alive at once would
    // find the first one's. So runs are made one after another, each leaving its pixels' number.
    std::size_t Pixels() const {
        return std::hash<std::string_view>{}(
            std::string_view(static_cast<const char*>(surface->pixels), static_cast<std::size_t>(surface->pitch) * 1920));
    }
};

// A screen like a minigame's: a full-screen background, a large board with a glow over it, a
// small piece that moves, a masked bar and a text, all of which the cases change.
struct DrawnPixelsTest : UiFixture {
    SpritePtr panel = Resources::LoadSpriteOrPlaceholder("Demo/panel");
    SpritePtr button = Resources::LoadSpriteOrPlaceholder("Demo/button");
    SpritePtr star = Resources::LoadSpriteOrPlaceholder("Demo/star");
    SceneObject& background = FullScreen();
    SceneObject& board = ui::MakeImage(canvas, "Board", {0, 0}, {1000, 1000}, button);
    SceneObject& glow = ui::MakeImage(canvas, "Glow", {0, 0}, {1000, 1000}, star, {1, 1, 1, 0});
    SceneObject& piece = ui::MakeImage(canvas, "Piece", {-300, 0}, {200, 200}, star);
    SceneObject& mask = ui::MakeRect(canvas, "Mask", {0, 700}, {800, 80});
    SceneObject& bar = ui::MakeImage(mask, "Bar", {0, 0}, {800, 80}, button);
    SceneObject& label = ui::MakeText(canvas, "Label", {0, -700}, {600, 100}, "Score 0", 60);

    DrawnPixelsTest() { mask.AddComponent<RectMask>(); }
    ~DrawnPixelsTest() override { systems.render->SetRenderer(nullptr); }
    SceneObject& FullScreen() {
        SceneObject& o = ui::MakeImage(canvas, "Background", {0, 0}, {0, 0}, panel);
        o.GetComponent<UiRect>()->Stretch();
        return o;
    }
    // The frame through `a`, then the same picture drawn again through `b`.
    void FrameOn(Surface& a, Surface& b) {
        systems.render->SetRenderer(a.renderer.get());
        Frame();
        systems.render->SetRenderer(b.renderer.get());
        systems.render->Draw();
    }
};

// Keeping a frame's repeated opening and copying it back must put down exactly the pixels that
// drawing everything does, whatever changes where in the frame and for how long.
TEST_F(DrawnPixelsTest, AKeptOpeningGivesTheSamePixelsAsDrawingEverything) {
    const std::vector<std::pair<const char*, std::function<void(int)>>> changes = {
        {"nothing", [](int) {}},
        {"the last piece moves", [&](int f) { piece.GetComponent<UiRect>()->anchoredPosition = {-300.0f + 7.0f * f, 0}; }},
        {"the glow fades", [&](int f) { glow.GetComponent<Image>()->color.a = 0.1f * static_cast<float>(f % 4); }},
        {"the text counts", [&](int f) { label.GetComponent<Text>()->text = "Score " + std::to_string(f / 2); }},
        {"the masked bar narrows", [&](int f) { mask.GetComponent<UiRect>()->sizeDelta = {800.0f - 20.0f * f, 80}; }},
        {"the board grows, made again", [&](int f) { board.GetComponent<UiRect>()->sizeDelta = {1000.0f + 40.0f * (f % 3), 1000}; }},
        {"the background changes colour", [&](int f) { background.GetComponent<Image>()->color = {1, 1, f % 2 ? 0.5f : 1.0f, 1}; }},
        {"the background goes", [&](int f) { background.SetActive(f % 3 != 0); }},
    };
    // Every frame's pixels, each change for eight frames and then three settled ones.
    auto play = [&](bool keeps) {
        piece.GetComponent<UiRect>()->anchoredPosition = {-300, 0};
        glow.GetComponent<Image>()->color.a = 0;
        label.GetComponent<Text>()->text = "Score 0";
        mask.GetComponent<UiRect>()->sizeDelta = {800, 80};
        board.GetComponent<UiRect>()->sizeDelta = {1000, 1000};
        background.GetComponent<Image>()->color = Color::White();
        background.SetActive(true);
        Surface s;
        s.renderer->SetKeepsOpenings(keeps);
        systems.render->SetRenderer(s.renderer.get());
        std::vector<std::size_t> frames;
        for (const auto& change : changes) {
            for (int f = 0; f < 11; ++f) {
                if (f < 8) change.second(f);
                Frame();
                frames.push_back(s.Pixels());
            }
        }
        systems.render->SetRenderer(nullptr);
        return frames;
    };
    const std::vector<std::size_t> kept = play(true), drawn = play(false);
    ASSERT_EQ(kept.size(), drawn.size());
    for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(kept[i], drawn[i]) << changes[i / 11].first << ", frame " << i % 11;
}

// A picture's texture is made at the size it was first drawn at, and kept while later sizes stay
// near it, so a frame's pixels depend on the frames drawn before it. A run that draws only the
// frame it saves must still make those textures as the frames before it would have.
TEST_F(DrawnPixelsTest, DrawingOnlyTheScreenshotsFrameGivesThePixelsOfEveryFrameDrawn) {
    const std::filesystem::path dir = testsupport::TestScratchDir("tp-drawn");
    std::filesystem::create_directories(dir);
    auto run = [&](bool onlyShots, int largeFrames) {
        Surface s;
        systems.render->SetRenderer(s.renderer.get());
        systems.render->SetDrawOnlyScreenshots(onlyShots);
        for (int f = 0; f < 8; ++f) {
            piece.GetComponent<UiRect>()->sizeDelta = f < largeFrames ? Vector2{200, 200} : Vector2{130, 130};
            if (f == 7) systems.render->RequestScreenshot(dir / "shot.png");
            Frame();
        }
        systems.render->SetDrawOnlyScreenshots(false);
        systems.render->SetRenderer(nullptr);
        return s.Pixels();
    };
    const std::size_t every = run(false, 4);
    EXPECT_EQ(run(true, 4), every);
    // The fixture shows what it guards: without the larger frames before, the piece differs.
    EXPECT_NE(run(false, 0), every);
    std::filesystem::remove_all(dir);
}

}  // namespace
