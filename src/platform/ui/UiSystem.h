#pragma once

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Subsystem.h"
#include "platform/core/Vector2.h"

#include <functional>
#include <string>

namespace engine {

class Canvas;
class Graphic;
class TextInput;

// Routes the pointer and the keyboard to the UI each frame, after Input has taken in the frame's
// events and before the updates: lays the canvases out, finds the control under a press (drawing
// order, masks), turns a press and release on the same control into a click, hands drags and the
// wheel to scroll views and typing to the focused text field. Keeps the selected control.
class UiSystem final : public Subsystem {
public:
    UiSystem();
    ~UiSystem() override;

    void ProcessInput() override;

    // The control clicked last (a button or a text field), or none.
    static SceneObject* SelectedObject();
    static void SetSelected(SceneObject* object);
    static TextInput* FocusedInput();
    static void SetFocusedInput(TextInput* input);
    // Told when a text field gains or loses focus, so the runtime can start or stop text input.
    static void SetTextInputHook(std::function<void(bool active)> hook);
    // Where a paste comes from (the runtime's clipboard); without one a paste inserts nothing.
    static void SetClipboardHook(std::function<std::string()> hook);
    static std::string ClipboardText();

    // The topmost graphic at a screen point (pixels, y upwards) over every canvas, or none.
    static Graphic* RaycastScreen(Vector2 screen);
    // The active UI object of that name (it has a UiRect), or none: input files click by name.
    static SceneObject* FindUiObject(Engine& engine, const std::string& name);
    static void UpdateAllLayouts();
    // What a click by name does: a button clicks (selected first), a text field takes focus.
    static void ClickByName(Engine& engine, const std::string& name, int line = 0);

private:
    // A screen point in the units of the canvas the press began on (screen pixels once it is gone).
    Vector2 PressCanvasPoint(Vector2 screen) const;

    Ref<SceneObject> press_;   // the object whose control took the press
    Ref<SceneObject> drag_;    // the object whose control takes the drag
    Vector2 pressCanvas_{};
    Vector2 lastCanvas_{};
    // Weak like the targets: a scene change while the finger is down takes the canvas with it.
    Ref<Canvas> pressCanvasOwner_;
    bool dragging_ = false;
};

}  // namespace engine
