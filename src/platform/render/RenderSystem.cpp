#include "platform/render/RenderSystem.h"

#include "platform/render/Camera.h"
#include "platform/render/Drawables.h"
#include "platform/render/Renderer.h"

#include <algorithm>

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

void RenderSystem::Draw() {
    if (!renderer_ || renderer_->IsNull()) return;
    Camera* camera = Camera::Main();
    renderer_->BeginFrame(camera ? camera->backgroundColor : clearColor);

    layers_.assign(R().layers.begin(), R().layers.end());
    std::stable_sort(layers_.begin(), layers_.end(), [](const CanvasLayer* a, const CanvasLayer* b) {
        const int oa = a->LayerSortOrder(), ob = b->LayerSortOrder();
        return oa != ob ? oa < ob : a->layerSequence_ < b->layerSequence_;
    });
    auto firstFront = std::find_if(layers_.begin(), layers_.end(), [](const CanvasLayer* l) { return l->LayerSortOrder() >= 0; });
    for (auto it = layers_.begin(); it != firstFront; ++it) (*it)->DrawLayer(*renderer_);

    if (camera) {
        world_.assign(R().world.begin(), R().world.end());
        std::stable_sort(world_.begin(), world_.end(), [](const WorldDrawable* a, const WorldDrawable* b) {
            const int oa = a->SortingOrder(), ob = b->SortingOrder();
            return oa != ob ? oa < ob : a->drawSequence_ < b->drawSequence_;
        });
        for (WorldDrawable* d : world_) d->DrawWorld(*renderer_, *camera);
    }
    renderer_->SetClip(nullptr);
    for (auto it = firstFront; it != layers_.end(); ++it) (*it)->DrawLayer(*renderer_);
    renderer_->SetClip(nullptr);

    if (!screenshot_.empty()) {
        screenshotTaken_ = renderer_->SavePng(screenshot_);
        screenshot_.clear();
    }
    renderer_->EndFrame();
    ++framesDrawn_;
}

}  // namespace engine
