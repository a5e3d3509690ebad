/*
 * Walks the object tree under a canvas to lay it out, to draw it and to find what the pointer
 * hits. Each walk is recursive and drops a child with its whole subtree when UiVisible is false.
 * DrawLayer lays out before it draws, so a frame is drawn from current rectangles, while Raycast
 * works on whatever rectangles the last layout left. Enabled canvases also sit in one shared list,
 * from which AllTopFirst builds its sorted result.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/SceneObject.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiRect.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {
namespace {

// Holds raw pointers, so a canvas must leave the list before it dies; the destructor sees to that.
std::vector<Canvas*>& Canvases() {
    static std::vector<Canvas*> c;
    return c;
}

void Layout(SceneObject& o) {
    // Children first: a list that fits its content must know its children's sizes.
    for (SceneObject* child : o.Children())
        if (UiVisible(*child)) Layout(*child);
    for (const auto& c : o.Components()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* g = dynamic_cast<LayoutGroup*>(c.get())) g->Apply();
    }
    // Runs once the content below has its new size. If the content shrank, the old offset may lie
    // past its end, and this pulls it back.
    if (auto* s = o.GetComponent<ScrollView>(); s && s->IsActiveAndEnabled()) s->Clamp();
}

void Draw(SceneObject& o, const UiDrawContext& ctx, std::optional<RectF> clip) {
    for (const auto& c : o.Components()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* g = dynamic_cast<Graphic*>(c.get())) g->DrawGraphic(ctx);
    }
    // The mask is read after this object's own graphics are drawn, so it cuts only the
    // descendants.
    RectMask* mask = o.GetComponent<RectMask>();
    const bool clips = mask && mask->IsActiveAndEnabled();
    const std::optional<RectF> outer = clip;
    if (clips) {
        const RectF r = mask->ClipRect();
        const float s = ctx.scale;
        // The canvas rectangle's top edge becomes the screen rectangle's y, because the axes run
        // opposite ways. With scale 2 and a screen 1000 high, y 100 and height 50 give a screen y
        // of 1000 - 150 * 2 = 700 and a height of 100.
        RectF screen{r.x * s, ctx.screenHeight - r.YMax() * s, r.w * s, r.h * s};
        clip = clip ? clip->Intersect(screen) : screen;
        ctx.renderer->SetClip(&*clip);
    }
    for (SceneObject* child : o.Children())
        if (UiVisible(*child)) Draw(*child, ctx, clip);
    // Puts back the clip that held on entry; without this, siblings drawn later would be cut by
    // this mask.
    if (clips) ctx.renderer->SetClip(outer ? &*outer : nullptr);
}

}  // namespace

bool UiVisible(const SceneObject& o) { return o.ActiveInHierarchy() && !o.IsRemoved(); }

// Blending the logarithms gives a geometric mean, not an arithmetic one. Ratios of 2 and 1 with a
// match of 0.5 give 2^0.5, about 1.41, where a plain average would give 1.5.
float Canvas::ScaleFactor() const {
    const float lw = std::log2(static_cast<float>(Screen::Width()) / referenceResolution.x);
    const float lh = std::log2(static_cast<float>(Screen::Height()) / referenceResolution.y);
    return std::exp2(lw + (lh - lw) * matchWidthOrHeight);
}

Vector2 Canvas::Size() const {
    const float s = ScaleFactor();
    return {static_cast<float>(Screen::Width()) / s, static_cast<float>(Screen::Height()) / s};
}

Vector2 Canvas::ScreenToCanvas(Vector2 screen) const { return screen / ScaleFactor(); }
Vector2 Canvas::CanvasToScreen(Vector2 canvas) const { return canvas * ScaleFactor(); }

void Canvas::OnEnable() {
    RegisterLayer();
    // The search keeps a canvas enabled twice from being listed twice.
    if (std::find(Canvases().begin(), Canvases().end(), this) == Canvases().end()) Canvases().push_back(this);
}

void Canvas::OnDisable() {
    UnregisterLayer();
    Canvases().erase(std::remove(Canvases().begin(), Canvases().end(), this), Canvases().end());
}

Canvas::~Canvas() { OnDisable(); }

void Canvas::UpdateLayout() { Layout(Object()); }

namespace {
// Visits objects in drawing order and overwrites `hit` each time, so the last match is the one
// drawn on top. An object's own graphic is tested before its own mask narrows the clip, as in
// Draw.
void Raycast(const SceneObject& o, Vector2 p, bool insideClip, Graphic*& hit) {
    for (const auto& c : o.Components()) {
        if (!c->IsActiveAndEnabled()) continue;
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (g && g->raycastTarget && insideClip)
            if (const UiRect* r = g->Rect(); r && r->ContainsCanvasPoint(p)) hit = g;
    }
    if (const RectMask* m = o.GetComponent<RectMask>(); m && m->IsActiveAndEnabled())
        insideClip = insideClip && m->ClipRect().Contains(p);
    for (const SceneObject* child : o.Children())
        if (UiVisible(*child)) Raycast(*child, p, insideClip, hit);
}
}  // namespace

Graphic* Canvas::Raycast(Vector2 canvasPoint) const {
    Graphic* hit = nullptr;
    if (UiVisible(Object())) engine::Raycast(Object(), canvasPoint, true, hit);
    return hit;
}

// The result is one shared list that the next call rewrites. Canvases with equal sort orders stay
// in the order they were enabled, since only a strictly lower one is moved back.
const std::vector<Canvas*>& Canvas::AllTopFirst() {
    // Kept between calls: the UI asks for it several times a frame and an idle frame should not allocate.
    static std::vector<Canvas*> out;
    out.clear();
    for (Canvas* c : Canvases())
        if (c->IsActiveAndEnabled() && !c->Object().IsRemoved()) out.push_back(c);
    // A stable insertion sort: a scene has a handful of canvases, and std::stable_sort takes a
    // buffer from the heap on every call.
    for (std::size_t i = 1; i < out.size(); ++i)
        for (std::size_t j = i; j > 0 && out[j - 1]->sortOrder < out[j]->sortOrder; --j) std::swap(out[j - 1], out[j]);
    return out;
}

void Canvas::DrawLayer(Renderer& renderer) {
    if (!UiVisible(Object())) return;
    UpdateLayout();
    UiDrawContext ctx{&renderer, ScaleFactor(), static_cast<float>(Screen::Height())};
    Draw(Object(), ctx, std::nullopt);
    renderer.SetClip(nullptr);
}

}  // namespace engine
