/*
 * Turns the pointer, the wheel, typed text and keys into calls on UiPointerTarget components and
 * on the focused TextInput. ProcessInput lays out the canvases before it raycasts, then handles
 * the pointer, the wheel, clicks by name and last the keyboard, so a focus change made by a click
 * already applies to the same frame's typing. Selection, focus and the runtime's hooks sit in one
 * static state behind the static functions, while the press in progress belongs to the UiSystem
 * object.
 */
#include "platform/ui/UiSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/ui/Button.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UiPointerTarget.h"
#include "platform/ui/UiRect.h"

#include <cmath>

namespace engine {
namespace {

struct UiState {
    Ref<SceneObject> selected;
    Ref<TextInput> focused;
    std::function<void(bool)> textHook;
    std::function<std::string()> clipboardHook;
};

// Built on first use, so it works whatever the order in which static objects of different files
// are initialised.
UiState& S() {
    static UiState s;
    return s;
}

// Drops what points into the scene. The two hooks stay, so they need not be set again after a
// reset.
const bool registered = StaticState::OnReset([] {
    S().selected.Reset();
    S().focused.Reset();
});

// Drag starts once the pointer has moved this far from the press (canvas units).
constexpr float kDragThreshold = 12.0f;

// Climbs from `from` to the nearest object with an enabled target that `want` accepts. It returns
// the object rather than the component, because ForTargets then calls all of that object's enabled
// targets.
template <class Want>
SceneObject* FindTarget(SceneObject* from, Want want) {
    for (SceneObject* o = from; o; o = o->Parent())
        for (const auto& c : o->Components()) {
            if (!c->IsActiveAndEnabled()) continue;
            // Component and UiPointerTarget are separate bases of a control, so only a dynamic
            // cast leads from one to the other.
            if (auto* t = dynamic_cast<UiPointerTarget*>(c.get()); t && want(*t)) return o;
        }
    return nullptr;
}

template <class Fn>
void ForTargets(SceneObject* o, Fn fn) {
    if (!o || o->IsRemoved()) return;
    // Goes by index and reads the size anew each pass, since a handler may add or remove
    // components and so invalidate an iterator.
    for (std::size_t i = 0; i < o->Components().size(); ++i) {
        Component* c = o->Components()[i].get();
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* t = dynamic_cast<UiPointerTarget*>(c)) fn(*t);
    }
}

// The first canvas from the top with a hit wins, and those below are not asked. `hitOut` is
// written on both paths, null when nothing is hit.
Canvas* CanvasUnder(Vector2 screen, Graphic** hitOut) {
    for (Canvas* c : Canvas::AllTopFirst())
        if (Graphic* g = c->Raycast(c->ScreenToCanvas(screen))) {
            *hitOut = g;
            return c;
        }
    *hitOut = nullptr;
    return nullptr;
}

}  // namespace

// Counts as a use of `registered`, which nothing else reads.
UiSystem::UiSystem() { (void)registered; }
UiSystem::~UiSystem() = default;

SceneObject* UiSystem::SelectedObject() {
    SceneObject* o = S().selected.Get();
    return o && !o->IsRemoved() ? o : nullptr;
}
void UiSystem::SetSelected(SceneObject* object) { S().selected = object; }
TextInput* UiSystem::FocusedInput() { return S().focused.Get(); }

void UiSystem::SetFocusedInput(TextInput* input) {
    // Read before the assignment: the hook is called only when focus as a whole comes or goes.
    // TextInput::Focus blurs the old field first, so a move between fields calls it with false and
    // then true.
    const bool was = S().focused.Get() != nullptr;
    S().focused = input;
    if (S().textHook && was != (input != nullptr)) S().textHook(input != nullptr);
}

void UiSystem::SetTextInputHook(std::function<void(bool)> hook) { S().textHook = std::move(hook); }
void UiSystem::SetClipboardHook(std::function<std::string()> hook) { S().clipboardHook = std::move(hook); }
std::string UiSystem::ClipboardText() { return S().clipboardHook ? S().clipboardHook() : std::string(); }

Graphic* UiSystem::RaycastScreen(Vector2 screen) {
    Graphic* g = nullptr;
    CanvasUnder(screen, &g);
    return g;
}

SceneObject* UiSystem::FindUiObject(Engine& engine, const std::string& name) {
    // With several visible objects of one name, the first in the engine's order is taken.
    for (const auto& o : engine.Objects())
        if (o->name == name && UiVisible(*o) && o->GetComponent<UiRect>()) return o.get();
    return nullptr;
}

void UiSystem::UpdateAllLayouts() {
    for (Canvas* c : Canvas::AllTopFirst()) c->UpdateLayout();
}

void UiSystem::ClickByName(Engine& engine, const std::string& name, int line) {
    const std::string where = line > 0 ? "input line " + std::to_string(line) + ": " : std::string("input: ");
    SceneObject* o = FindUiObject(engine, name);
    if (!o) {
        LogWarning(where + "no active UI object named \"" + name + "\" to click");
        return;
    }
    if (Button* b = o->GetComponent<Button>(); b && b->IsActiveAndEnabled()) {
        if (!b->interactable) LogWarning(where + "\"" + name + "\" is not interactable");
        b->Click();
    } else if (TextInput* t = o->GetComponent<TextInput>(); t && t->IsActiveAndEnabled()) {
        t->Focus();
    } else {
        LogWarning(where + "\"" + name + "\" has no button or text field to click");
    }
}

Vector2 UiSystem::PressCanvasPoint(Vector2 screen) const {
    // Uses the canvas the press began on even when the pointer is now over another, so that
    // distances and deltas stay in one unit.
    const Canvas* canvas = pressCanvasOwner_.Get();
    return canvas ? canvas->ScreenToCanvas(screen) : screen;
}

void UiSystem::ProcessInput() {
    UpdateAllLayouts();
    const Vector2 screen = Input::MousePosition().XY();

    if (Input::GetMouseButtonDown()) {
        Graphic* hit = nullptr;
        Canvas* canvas = CanvasUnder(screen, &hit);
        SceneObject* hitObject = hit ? &hit->Object() : nullptr;
        // Press and drag are searched for separately and may end on different objects: a text
        // field in a scroll view takes the press but no drag, so the second search climbs past it.
        press_ = FindTarget(hitObject, [](const UiPointerTarget& t) { return t.TakesPress(); });
        drag_ = FindTarget(hitObject, [](const UiPointerTarget& t) { return t.TakesDrag(); });
        pressCanvasOwner_ = canvas;
        pressCanvas_ = lastCanvas_ = canvas ? canvas->ScreenToCanvas(screen) : screen;
        dragging_ = false;
        InputSystem::SetPressTakenByUi(press_.Get() || drag_.Get());
        // A press anywhere but the focused field ends its editing.
        if (TextInput* f = FocusedInput(); f && press_.Get() != &f->Object()) f->Blur();
        if (!press_.Get() && !drag_.Get()) SetSelected(nullptr);
        ForTargets(press_.Get(), [&](UiPointerTarget& t) { t.UiPointerDown(pressCanvas_); });
    } else if (Input::GetMouseButton()) {
        const Vector2 now = PressCanvasPoint(screen);
        // The distance must exceed the threshold: 12 units from the press is still a click, 13 is
        // a drag. Once begun, moving back does not undo it.
        if (drag_.Get() && !dragging_ && Vector2::Distance(now, pressCanvas_) > kDragThreshold) {
            dragging_ = true;
            // A drag is not a click: the pressed button lets go.
            ForTargets(press_.Get(), [&](UiPointerTarget& t) { t.UiPointerUp(now); });
            // With this empty, the release sends neither a second UiPointerUp nor a UiClick.
            press_.Reset();
        }
        if (dragging_) ForTargets(drag_.Get(), [&](UiPointerTarget& t) { t.UiDrag(now - lastCanvas_); });
        // Moves on even before a drag has begun, so the first UiDrag carries one frame's movement
        // only: at 0, 8 and 15 units along, it gets 7.
        lastCanvas_ = now;
    } else if (Input::GetMouseButtonUp()) {
        const Vector2 now = PressCanvasPoint(screen);
        if (dragging_) ForTargets(drag_.Get(), [&](UiPointerTarget& t) { t.UiEndDrag(); });
        if (SceneObject* pressed = press_.Get()) {
            ForTargets(pressed, [&](UiPointerTarget& t) { t.UiPointerUp(now); });
            Graphic* hit = nullptr;
            CanvasUnder(screen, &hit);
            // Climbs as the press did, so letting go over another graphic of the same control
            // still clicks. Released elsewhere, the control gets its UiPointerUp but no click.
            SceneObject* releasedOn = FindTarget(hit ? &hit->Object() : nullptr, [](const UiPointerTarget& t) { return t.TakesPress(); });
            if (releasedOn == pressed) ForTargets(pressed, [&](UiPointerTarget& t) { t.UiClick(); });
        }
        press_.Reset();
        drag_.Reset();
        dragging_ = false;
    }

    // Goes by what is under the pointer now, whatever press or drag is under way.
    if (const float wheel = Input::WheelDelta(); wheel != 0.0f) {
        Graphic* hit = nullptr;
        CanvasUnder(screen, &hit);
        SceneObject* target = FindTarget(hit ? &hit->Object() : nullptr, [](const UiPointerTarget& t) { return t.TakesWheel(); });
        ForTargets(target, [&](UiPointerTarget& t) { t.UiWheel(wheel); });
    }

    if (Engine* engine = Engine::CurrentOrNull())
        if (auto* input = engine->GetSubsystem<InputSystem>())
            for (const auto& click : input->TakeClicks()) ClickByName(*engine, click.name, click.line);

    if (TextInput* f = FocusedInput()) {
        // Text goes in before the keys: "ab" and Backspace in one frame leave "a" in an empty
        // field.
        if (!Input::TypedText().empty()) f->Insert(Input::TypedText());
        // Keys run in this order, not in the order they were pressed. Focus is checked again
        // before each, since Return, Tab, Escape or a listener may have ended it.
        for (Key k : {Key::Backspace, Key::Delete, Key::Left, Key::Right, Key::Home, Key::End, Key::Return, Key::Tab, Key::Escape, Key::Paste})
            if (Input::GetKeyDown(k) && FocusedInput() == f) f->HandleKey(k);
    }
}

}  // namespace engine
