/*
 * Checks the path from world and canvas coordinates to pixels on a 1080 by 1920 screen. The plain
 * camera tests call coordinate functions and copy components directly, while the surface tests
 * hand a software SDL renderer to the render system, run frames and read colours back from memory.
 * The fixtures build on each other: engine and camera come first, then the surface, and the
 * surface fixture's destructor detaches the renderer while the engine still exists.
 */
#include "UiFixture.h"

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Image.h"
#include "support/ScratchDir.h"

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <memory>

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// The base fixture is built first, so the engine is ready when these initialisers create the
// camera object.
struct CameraTest : UiFixture {
    SceneObject& eye = engine.CreateObject("Main Camera");
    Camera& camera = *eye.AddComponent<Camera>();
    CameraTest() {
        eye.tag = "MainCamera";
        eye.transform.SetPosition({0, 3, -10});
    }
};

TEST_F(CameraTest, ViewportCornersAndScreenPointsMapToTheView) {
    // 1080 x 1920 screen, half height 5: 9 units of width by 10 of height, centred on (0, 3).
    ExpectNear(camera.ViewportToWorldPoint({0, 0, 0.3f}), {-2.8125f, -2, -9.7f});
    // Half the width follows from the aspect: 5 * 1080 / 1920 = 2.8125. The z passed in is the
    // distance ahead of the camera at z = -10, so 0.3 lands at -9.7 and 10 lands at 0.
    ExpectNear(camera.ViewportToWorldPoint({1, 0, 0}), {2.8125f, -2, -10});
    ExpectNear(camera.ViewportToWorldPoint({1, 1, 0}), {2.8125f, 8, -10});
    ExpectNear(camera.ScreenToWorldPoint({540, 960, 10}), {0, 3, 0});
    // 1920 pixels over 10 units make 192 pixels per unit, so one unit right and one up from the
    // view's centre is 192 pixels on each axis.
    ExpectNear(camera.WorldToScreenPoint({1, 4, 0}), {540 + 192, 960 + 192, 10});
    EXPECT_EQ(Camera::Main(), &camera);
}

TEST_F(CameraTest, SpriteColoursKeepEveryChannelExactlyAsSet) {
    SpriteRenderer& r = *engine.CreateObject("Stain").AddComponent<SpriteRenderer>();
    // The result is about -0.005. Clamping it to 0..1 or rounding it to 8 bits would break the
    // exact comparison.
    r.color.a = 1.0000001f;
    r.color.a -= 1.0049992f;
    EXPECT_EQ(r.color.a, 1.0000001f - 1.0049992f);
    SceneObject& copy = engine.Instantiate(r.Object());
    EXPECT_EQ(copy.GetComponent<SpriteRenderer>()->color.a, r.color.a);
}

// Draws one frame on a software surface and reads pixels back.
struct SurfaceTest : CameraTest {
    // Declaration order matters: the SDL renderer needs the surface and the wrapper needs the SDL
    // renderer. Pixels are four bytes each, which Pixel() relies on when it divides the pitch by
    // 4.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    std::unique_ptr<SdlRenderer> renderer = std::make_unique<SdlRenderer>(sdl);
    SurfaceTest() {
        systems.render->SetRenderer(renderer.get());
        camera.backgroundColor = Color::Black();
        eye.transform.SetPosition({0, 0, -10});
    }
    ~SurfaceTest() override {
        // Taken down in reverse: the render system lets go of the wrapper first, and the surface
        // goes last because the SDL renderer draws into it.
        systems.render->SetRenderer(nullptr);
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    // Pixel at screen x, y from the top-left.
    Uint32 Pixel(int x, int y) { return static_cast<Uint32*>(surface->pixels)[y * surface->pitch / 4 + x] & 0xFFFFFF; }
};

TEST_F(SurfaceTest, WorldSpritesCanvasesAndSortOrdersLandWhereTheyShould) {
    // A plain UI rectangle in front of the world and one behind it, and a world sprite between.
    SceneObject& front = ui::MakeCanvas(engine, "Front", 1);
    ui::MakeImage(front, "Red", {-300, 0}, {200, 200}, nullptr, {1, 0, 0, 1});
    SceneObject& back = ui::MakeCanvas(engine, "Back", -1);
    ui::MakeImage(back, "Blue", {0, 0}, {1080, 1920}, nullptr, {0, 0, 1, 1});
    SceneObject& sprite = engine.CreateObject("Placeholder");
    sprite.AddComponent<SpriteRenderer>(Resources::Placeholder());
    // At 192 pixels per unit the sprite is about 246 pixels wide, so samples 60 pixels from the
    // centre lie well inside it.
    sprite.transform.SetLocalScale({-2, 2, 1});  // 64 px at 100 per unit: 1.28 units wide
    Frame();
    EXPECT_EQ(Pixel(240, 960), 0xFF0000u);   // the red image, over the world
    EXPECT_EQ(Pixel(20, 20), 0x0000FFu);     // the back canvas shows where nothing is in front
    // The placeholder's check is mirrored by the negative x scale: black moves to the top right.
    EXPECT_EQ(Pixel(540 + 60, 960 - 60), 0x000000u);
    EXPECT_EQ(Pixel(540 - 60, 960 - 60), 0xFF00FFu);
}

TEST_F(SurfaceTest, AFilledImageDrawsOnlyItsFilledPart) {
    SceneObject& c = ui::MakeCanvas(engine, "UI");
    SceneObject& bar = ui::MakeImage(c, "Bar", {0, 0}, {1000, 100}, nullptr, {0, 1, 0, 1});
    Image& img = *bar.GetComponent<Image>();
    img.type = Image::Type::Filled;
    img.SetFillAmount(0.25f);
    Frame();
    // The bar runs from x = 40 to 1040. A quarter of it ends at 290, so 240 is filled and 340
    // shows the background.
    EXPECT_EQ(Pixel(40 + 200, 960), 0x00FF00u);
    EXPECT_EQ(Pixel(40 + 300, 960), 0x000000u);
}

TEST_F(SurfaceTest, AFileThatCannotBeReadDrawsThePlaceholderAndSaysSoOnce) {
    namespace fs = std::filesystem;
    const fs::path previous = Resources::Root(), root = testsupport::ScratchDir("tp-broken-assets");
    fs::create_directories(root);
    std::ofstream(root / "broken.png") << "not a picture";
    Resources::SetRoot(root);
    SceneObject& o = engine.CreateObject("Broken");
    o.AddComponent<SpriteRenderer>(Resources::LoadSprite("broken"));
    // Capturing starts after the load, so the one warning counted below comes from the two frames:
    // the second must not repeat it.
    LogCapture capture;
    Frame();
    Frame();
    EXPECT_EQ(Pixel(540 - 10, 960 + 10), 0xFF00FFu);
    ASSERT_EQ(capture.Texts(LogLevel::Warning).size(), 1u);
    EXPECT_NE(capture.Texts(LogLevel::Warning)[0].find("broken.png"), std::string::npos);
    Resources::SetRoot(previous);
    fs::remove_all(root);
}

}  // namespace
