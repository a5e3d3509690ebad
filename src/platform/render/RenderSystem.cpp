#include "platform/render/RenderSystem.h"

#include "platform/render/Camera.h"
#include "platform/render/Drawables.h"
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

struct Registries {
    std::vector<WorldDrawable*> world;
    std::vector<CanvasLayer*> layers;
    std::uint64_t sequence = 0;
};

Registries& R() {
    static Registries r;
    return r;
}

// Takes a frame's draws down as one number instead of drawing them.
class PictureFingerprint final : public Renderer {
public:
    explicit PictureFingerprint(const Renderer& real) : real_(real) {}
    std::uint64_t Value() const { return hash_; }

    bool IsNull() const override { return false; }
    int Width() const override { return real_.Width(); }
    int Height() const override { return real_.Height(); }
    void BeginFrame(Color clear) override {
        Mix(std::uint64_t{1});
        Mix(clear);
    }
    void Draw(const SpriteDraw& d) override {
        Mix(std::uint64_t{2});
        Mix(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(d.sprite)));
        Mix(d.dst);
        Mix(d.angle);
        Mix(d.pivot);
        Mix(static_cast<std::uint64_t>(d.flipX) | (static_cast<std::uint64_t>(d.flipY) << 1));
        Mix(d.color);
        Mix(d.source);
    }
    void DrawText(const TextDraw& d) override {
        Mix(std::uint64_t{3});
        if (d.text)
            for (char c : *d.text) Mix(static_cast<std::uint64_t>(static_cast<unsigned char>(c)));
        Mix(d.pixelSize);
        Mix(d.color);
        Mix(static_cast<std::uint64_t>(d.align) | (static_cast<std::uint64_t>(d.verticalAlign) << 4) |
            (static_cast<std::uint64_t>(d.wrap) << 8));
        Mix(d.box);
        Mix(d.angle);
        Mix(d.pivot);
    }
    void SetClip(const RectF* clip) override {
        Mix(std::uint64_t{4});
        if (clip) Mix(*clip);
    }
    void EndFrame() override {}
    bool SavePng(const std::filesystem::path&) override { return false; }

private:
    void Mix(std::uint64_t v) {
        hash_ ^= v;
        hash_ *= 0x100000001b3ull;
        hash_ ^= hash_ >> 29;
    }
    void Mix(float f) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        Mix(static_cast<std::uint64_t>(bits));
    }
    void Mix(Color c) {
        Mix(c.r);
        Mix(c.g);
        Mix(c.b);
        Mix(c.a);
    }
    void Mix(Vector2 v) {
        Mix(v.x);
        Mix(v.y);
    }
    void Mix(const RectF& r) {
        Mix(r.x);
        Mix(r.y);
        Mix(r.w);
        Mix(r.h);
    }

    const Renderer& real_;
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

template <class T>
void Erase(std::vector<T*>& v, T* p) {
    v.erase(std::remove(v.begin(), v.end(), p), v.end());
}

}  // namespace

void WorldDrawable::RegisterDrawable() {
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
    if (visible && !visible_) redrawDue_ = true;
    visible_ = visible;
}

void RenderSystem::Draw() {
    if (!renderer_ || renderer_->IsNull() || !visible_) return;
    Camera* camera = Camera::Main();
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
        screenshotTaken_ = renderer_->SavePng(screenshot_);
        screenshot_.clear();
    }
    renderer_->EndFrame();
    ++framesDrawn_;
}

void RenderSystem::DrawPicture(Renderer& renderer, Camera* camera) {
    renderer.BeginFrame(camera ? camera->backgroundColor : clearColor);

    layers_.assign(R().layers.begin(), R().layers.end());
    std::stable_sort(layers_.begin(), layers_.end(), [](const CanvasLayer* a, const CanvasLayer* b) {
        const int oa = a->LayerSortOrder(), ob = b->LayerSortOrder();
        return oa != ob ? oa < ob : a->layerSequence_ < b->layerSequence_;
    });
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
    renderer.SetClip(nullptr);
    for (auto it = firstFront; it != layers_.end(); ++it) (*it)->DrawLayer(renderer);
    renderer.SetClip(nullptr);
    if (camera)
        for (WorldDrawable* d : world_)
            if (d->DrawnOverCanvases()) d->DrawWorld(renderer, *camera);
}

}  // namespace engine
