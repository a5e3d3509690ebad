#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class Renderer;

// Something drawn in the world through the main camera: sprite renderers, particle bursts.
// Drawn in ascending sorting order; ties keep the order in which they were enabled.
class WorldDrawable {
public:
    virtual int SortingOrder() const = 0;
    virtual void DrawWorld(Renderer& renderer, const Camera& camera) = 0;
    // Drawn after every canvas instead of among the world: what the player holds stays in sight
    // over the panels it passes.
    virtual bool DrawnOverCanvases() const { return false; }

    virtual ~WorldDrawable() = default;

protected:
    void RegisterDrawable();
    void UnregisterDrawable();

private:
    friend class RenderSystem;
    std::uint64_t drawSequence_ = 0;
    bool registered_ = false;
};

// A layer of screen-space drawing: a UI canvas. Negative sort orders draw behind the world.
class CanvasLayer {
public:
    virtual int LayerSortOrder() const = 0;
    virtual void DrawLayer(Renderer& renderer) = 0;

    virtual ~CanvasLayer() = default;

protected:
    void RegisterLayer();
    void UnregisterLayer();

private:
    friend class RenderSystem;
    std::uint64_t layerSequence_ = 0;
    bool registered_ = false;
};

}  // namespace engine
