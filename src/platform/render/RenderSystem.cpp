/*
 * Keeps the lists of world drawables and canvas layers and walks them in order once or twice a
 * frame. Every walk is the same DrawPicture, only handed another Renderer: one that hashes the
 * draws, one that only prepares textures, or the real one. Draw chooses between them from its
 * flags and a pending screenshot. Registration stamps each drawable with a shared, growing
 * sequence number, which settles ties between equal sort orders.
 */
#include "platform/render/RenderSystem.h"

#include "platform/render/Camera.h"
#include "platform/render/Drawables.h"
#include "platform/render/DrawHash.h"
#include "platform/render/Renderer.h"

#include <algorithm>

namespace engine {
namespace {

struct Registries {
    std::vector<WorldDrawable*> world;
    std::vector<CanvasLayer*> layers;
    std::uint64_t sequence = 0;
};

// Built on first use, so a drawable may register however early it is made.
Registries& R() {
    static Registries r;
    return r;
}

// Takes a frame's draws down as one number instead of drawing them.
class PictureFingerprint final : public Renderer {
public:
    explicit PictureFingerprint(const Renderer& real) : real_(real) {}
    std::uint64_t Value() const { return hash_.Value(); }

    bool IsNull() const override { return false; }
    // The real size is passed on, so that whatever is laid out from it hashes as it would be
    // drawn.
    int Width() const override { return real_.Width(); }
    int Height() const override { return real_.Height(); }
    void BeginFrame(Color clear) override { hash_.AddClear(clear); }
    void Draw(const SpriteDraw& d) override { hash_.Add(d); }
    void DrawText(const TextDraw& d) override { hash_.Add(d); }
    void SetClip(const RectF* clip) override { hash_.AddClip(clip); }
    void EndFrame() override {}
    bool SavePng(const std::filesystem::path&) override { return false; }

private:
    const Renderer& real_;
    DrawHash hash_;
};

// Walks a frame's draws for what they leave made, putting no pixels down.
class Rehearsal final : public Renderer {
public:
    explicit Rehearsal(Renderer& real) : real_(real) {}

    bool IsNull() const override { return false; }
    int Width() const override { return real_.Width(); }
    int Height() const override { return real_.Height(); }
    void BeginFrame(Color) override {}
    void Draw(const SpriteDraw& d) override { real_.Prepare(d); }
    void DrawText(const TextDraw&) override {}
    void SetClip(const RectF*) override {}
    void EndFrame() override {}
    bool SavePng(const std::filesystem::path&) override { return false; }

private:
    Renderer& real_;
};

template <class T>
void Erase(std::vector<T*>& v, T* p) {
    v.erase(std::remove(v.begin(), v.end(), p), v.end());
}

}  // namespace

void WorldDrawable::RegisterDrawable() {
    // A second call changes nothing, so the place among ties is kept. Unregistering and
    // registering again takes a new number and moves the drawable behind its equals.
    if (registered_) return;
    registered_ = true;
    drawSequence_ = ++R().sequence;
    RenderSystem::Add(this);
}

void WorldDrawable::UnregisterDrawable() {
    if (!registered_) return;
    registered_ = false;
    RenderSystem::Remove(this);
}

void CanvasLayer::RegisterLayer() {
    if (registered_) return;
    registered_ = true;
    layerSequence_ = ++R().sequence;
    RenderSystem::Add(this);
}

void CanvasLayer::UnregisterLayer() {
    if (!registered_) return;
    registered_ = false;
    RenderSystem::Remove(this);
}

void RenderSystem::Add(WorldDrawable* d) { R().world.push_back(d); }
void RenderSystem::Remove(WorldDrawable* d) { Erase(R().world, d); }
void RenderSystem::Add(CanvasLayer* c) { R().layers.push_back(c); }
void RenderSystem::Remove(CanvasLayer* c) { Erase(R().layers, c); }

void RenderSystem::SetVisible(bool visible) {
    // Only the step from hidden to visible asks for a redraw; repeating true leaves skipping in
    // force.
    if (visible && !visible_) redrawDue_ = true;
    visible_ = visible;
}

void RenderSystem::Draw() {
    if (!renderer_ || renderer_->IsNull() || !visible_) return;
    Camera* camera = Camera::Main();
    if (drawOnlyScreenshots_ && screenshot_.empty()) {
        Rehearsal rehearsal(*renderer_);
        DrawPicture(rehearsal, camera);
        return;
    }
    // A requested screenshot bypasses the comparison, since the file needs a drawn frame even when
    // nothing has changed.
    if (skipUnchanged_ && screenshot_.empty()) {
        PictureFingerprint fingerprint(*renderer_);
        DrawPicture(fingerprint, camera);
        const bool same = fingerprint.Value() == lastPicture_;
        lastPicture_ = fingerprint.Value();
        if (same && !redrawDue_) return;
    }
    redrawDue_ = false;
    DrawPicture(*renderer_, camera);
    if (!screenshot_.empty()) {
        // Saved before EndFrame, because the target's contents cannot be relied on once SDL has
        // presented them.
        screenshotTaken_ = renderer_->SavePng(screenshot_);
        screenshot_.clear();
    }
    renderer_->EndFrame();
    ++framesDrawn_;
}

void RenderSystem::DrawPicture(Renderer& renderer, Camera* camera) {
    renderer.BeginFrame(camera ? camera->backgroundColor : clearColor);

    // The walk goes over a copy, so a layer that registers or unregisters while drawing does not
    // shift the list under the iterators.
    layers_.assign(R().layers.begin(), R().layers.end());
    std::stable_sort(layers_.begin(), layers_.end(), [](const CanvasLayer* a, const CanvasLayer* b) {
        const int oa = a->LayerSortOrder(), ob = b->LayerSortOrder();
        return oa != ob ? oa < ob : a->layerSequence_ < b->layerSequence_;
    });
    // The list is sorted, so this one position splits it: with orders -2, -1, 0, 3 it points at 0,
    // and the first two draw behind the world.
    auto firstFront = std::find_if(layers_.begin(), layers_.end(), [](const CanvasLayer* l) { return l->LayerSortOrder() >= 0; });
    for (auto it = layers_.begin(); it != firstFront; ++it) (*it)->DrawLayer(renderer);

    if (camera) {
        world_.assign(R().world.begin(), R().world.end());
        std::stable_sort(world_.begin(), world_.end(), [](const WorldDrawable* a, const WorldDrawable* b) {
            const int oa = a->SortingOrder(), ob = b->SortingOrder();
            return oa != ob ? oa < ob : a->drawSequence_ < b->drawSequence_;
        });
        for (WorldDrawable* d : world_)
            if (!d->DrawnOverCanvases()) d->DrawWorld(renderer, *camera);
    }
    // A clip left by the world or the back canvases would otherwise cut the front ones.
    renderer.SetClip(nullptr);
    for (auto it = firstFront; it != layers_.end(); ++it) (*it)->DrawLayer(renderer);
    // Lifted again, so the last canvas's clip does not cut what is drawn over the canvases.
    renderer.SetClip(nullptr);
    // Reuses world_ as filled and sorted above, which holds because both blocks depend on the same
    // camera.
    if (camera)
        for (WorldDrawable* d : world_)
            if (d->DrawnOverCanvases()) d->DrawWorld(renderer, *camera);
}

}  // namespace engine
