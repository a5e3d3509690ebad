#pragma once

#include "platform/core/Color.h"
#include "platform/core/Subsystem.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

class Camera;
class CanvasLayer;
class Renderer;
class WorldDrawable;

// Draws each frame: canvases with a negative sort order, then the world through the main
// camera in sorting order, then the other canvases. With the null renderer (or none) it does
// nothing at all.
//
// With `SetSkipUnchanged(true)` a frame whose picture is the same as the last one drawn is
// neither drawn nor presented: the frame's draws are first taken down as a fingerprint, and only a
// different one goes to the renderer. Whatever moves, fades, blinks, counts down or answers a
// finger changes the fingerprint, so nothing has to announce that it is due.
class RenderSystem final : public Subsystem {
public:
    explicit RenderSystem(Renderer* renderer) : renderer_(renderer) {}

    void Draw() override;
    Renderer* GetRenderer() const { return renderer_; }
    void SetRenderer(Renderer* renderer) { renderer_ = renderer; }
    // Writes the next drawn frame to a PNG file (before it is presented).
    void RequestScreenshot(std::filesystem::path file) { screenshot_ = std::move(file); }
    bool ScreenshotTaken() const { return screenshotTaken_; }
    // Frames drawn so far (not counting those the null renderer was spared).
    long FramesDrawn() const { return framesDrawn_; }
    void SetSkipUnchanged(bool skip) { skipUnchanged_ = skip; }
    // Puts pixels down only in frames a screenshot is asked of. The other frames still go through
    // every draw, so what a drawn frame leaves made for later ones (textures at the sizes they
    // were drawn) is made as before, and the saved frame is the one every frame drawn would give.
    void SetDrawOnlyScreenshots(bool only) { drawOnlyScreenshots_ = only; }
    // Off while the window cannot be seen: nothing is drawn. Turning it on draws the next frame.
    void SetVisible(bool visible);
    // The next frame is drawn even if its picture is unchanged (the window's pixels were lost).
    void RequestRedraw() { redrawDue_ = true; }
    // The colour behind everything when no camera is there.
    Color clearColor{0.1f, 0.1f, 0.12f, 1.0f};

    // --- registries, kept by the drawables themselves
    static void Add(WorldDrawable* d);
    static void Remove(WorldDrawable* d);
    static void Add(CanvasLayer* c);
    static void Remove(CanvasLayer* c);

private:
    Renderer* renderer_;
    std::filesystem::path screenshot_;
    bool screenshotTaken_ = false;
    long framesDrawn_ = 0;
    bool skipUnchanged_ = false;
    bool drawOnlyScreenshots_ = false;
    bool visible_ = true;
    bool redrawDue_ = true;
    std::uint64_t lastPicture_ = 0;
    void DrawPicture(Renderer& renderer, Camera* camera);
    std::vector<WorldDrawable*> world_;    // scratch, kept to avoid allocating per frame
    std::vector<CanvasLayer*> layers_;
};

}  // namespace engine
