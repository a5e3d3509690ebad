#pragma once

#include "platform/core/Color.h"
#include "platform/core/Subsystem.h"

#include <filesystem>
#include <vector>

namespace engine {

class CanvasLayer;
class Renderer;
class WorldDrawable;

// Draws each frame: canvases with a negative sort order, then the world through the main
// camera in sorting order, then the other canvases. With the null renderer (or none) it does
// nothing at all.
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
    std::vector<WorldDrawable*> world_;    // scratch, kept to avoid allocating per frame
    std::vector<CanvasLayer*> layers_;
};

}  // namespace engine
