#pragma once

#include "platform/core/Color.h"
#include "platform/resources/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UiRect.h"

#include <string>

namespace engine {

class Engine;
class SceneObject;

// Short hands for scene builders: each makes one UI object with its usual components.
// Positions and sizes are canvas units; anchors default to the parent's centre.
namespace ui {

SceneObject& MakeCanvas(Engine& engine, const std::string& name, int sortOrder = 0);
// An object with just a rectangle.
SceneObject& MakeRect(SceneObject& parent, const std::string& name, Vector2 position, Vector2 size);
SceneObject& MakeImage(SceneObject& parent, const std::string& name, Vector2 position, Vector2 size,
                       SpritePtr sprite = nullptr, Color color = Color::White());
// A text filling the rectangle.
SceneObject& MakeText(SceneObject& parent, const std::string& name, Vector2 position, Vector2 size,
                      const std::string& text, float fontSize = 40.0f, Color color = Color::Black());
// An image with a button and a centred label child named "Text".
SceneObject& MakeButton(SceneObject& parent, const std::string& name, Vector2 position, Vector2 size,
                        const std::string& label, SpritePtr sprite = nullptr, Color color = Color::White());
// A field with a child "Text" showing the input and a grey child "Placeholder".
SceneObject& MakeTextInput(SceneObject& parent, const std::string& name, Vector2 position, Vector2 size,
                           const std::string& placeholder, bool password = false);
// Pins the object's rectangle to one point of its parent (both anchors there), e.g. {0.5, 1}
// for the middle of the top edge.
void Anchor(SceneObject& object, Vector2 at);
// Makes the object's text (its own, else its child "Text"'s, as on a button) show a key's text in
// the language chosen (see Strings). Returns the object, so it wraps a Make... call.
SceneObject& Localize(SceneObject& object, std::string key, std::vector<std::string> args = {});
// A masked viewport with a ScrollView and a child "Content" anchored at its top, full width.
// Returns the viewport; the content is viewport.GetComponent<ScrollView>()->content.
SceneObject& MakeScrollView(SceneObject& parent, const std::string& name, Vector2 position, Vector2 size,
                            Color background = Color{0, 0, 0, 0.15f});

}  // namespace ui
}  // namespace engine
