/*
 * Builds ready-made UI objects by stacking helpers: MakeRect gives an object its rectangle,
 * MakeImage and MakeText add something to draw, and the button, text field and scroll view are put
 * together from those. Each returns the outermost object it made, so a caller can go on to anchor
 * or localize it. The child names used here matter, because Localize and TextInput look children
 * up by name.
 */
#include "platform/ui/UiBuild.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask.h"

namespace engine::ui {

SceneObject& MakeCanvas(Engine& engine, const std::string& name, int sortOrder) {
    SceneObject& o = engine.CreateObject(name);
    // The canvas object needs a UiRect of its own: children find their parent's size and matrix
    // through it, and it takes its size from the Canvas beside it.
    o.AddComponent<UiRect>();
    o.AddComponent<Canvas>()->sortOrder = sortOrder;
    return o;
}

SceneObject& MakeRect(SceneObject& parent, const std::string& name, Vector2 position, Vector2 size) {
    SceneObject& o = parent.CreateChild(name);
    UiRect* r = o.AddComponent<UiRect>();
    r->SetAnchoredPosition(position);
    r->sizeDelta = size;
    return o;
}

SceneObject& MakeImage(SceneObject& parent, const std::string& name, Vector2 position, Vector2 size, SpritePtr sprite,
                       Color color) {
    SceneObject& o = MakeRect(parent, name, position, size);
    Image* img = o.AddComponent<Image>(std::move(sprite));
    img->color = color;
    return o;
}

// The object must have a UiRect. Its anchored position is kept, so it now counts from the new
// point: {0, -50} under {0.5, 1} puts the pivot 50 below the middle of the parent's top edge.
void Anchor(SceneObject& object, Vector2 at) {
    UiRect* r = object.GetComponent<UiRect>();
    r->anchorMin = r->anchorMax = at;
}

SceneObject& Localize(SceneObject& object, std::string key, std::vector<std::string> args) {
    Text* t = object.GetComponent<Text>();
    if (!t) {
        if (SceneObject* label = object.FindChild("Text")) t = label->GetComponent<Text>();
    }
    // `key` is moved from only when a text was found, so the warning can still print it.
    if (t) t->SetKey(std::move(key), std::move(args));
    else LogWarning("Localize: \"" + object.name + "\" has no text for \"" + key + "\"");
    return object;
}

SceneObject& MakeText(SceneObject& parent, const std::string& name, Vector2 position, Vector2 size, const std::string& text,
                      float fontSize, Color color) {
    SceneObject& o = MakeRect(parent, name, position, size);
    Text* t = o.AddComponent<Text>(text, fontSize);
    t->color = color;
    return o;
}

SceneObject& MakeButton(SceneObject& parent, const std::string& name, Vector2 position, Vector2 size, const std::string& label,
                        SpritePtr sprite, Color color) {
    SceneObject& o = MakeImage(parent, name, position, size, std::move(sprite), color);
    o.AddComponent<Button>();
    // The zero position and size are placeholders that Stretch replaces. The font follows the
    // button's height: 100 high gives a size of 40.
    SceneObject& t = MakeText(o, "Text", {0, 0}, {0, 0}, label, size.y * 0.4f);
    t.GetComponent<UiRect>()->Stretch(8, 4, 8, 4);
    return o;
}

SceneObject& MakeTextInput(SceneObject& parent, const std::string& name, Vector2 position, Vector2 size,
                           const std::string& placeholder, bool password) {
    SceneObject& o = MakeImage(parent, name, position, size, nullptr, Color::White());
    TextInput* input = o.AddComponent<TextInput>();
    input->password = password;
    SceneObject& t = MakeText(o, "Text", {0, 0}, {0, 0}, "", size.y * 0.45f);
    t.GetComponent<UiRect>()->Stretch(20, 4, 20, 4);
    Text* text = t.GetComponent<Text>();
    text->alignment = TextAlign::Left;
    text->wrap = false;
    // Same font size, insets and alignment as the input text, so the hint stands where the typing
    // will appear.
    SceneObject& p = MakeText(o, "Placeholder", {0, 0}, {0, 0}, placeholder, size.y * 0.45f, Color{0.5f, 0.5f, 0.5f, 1});
    p.GetComponent<UiRect>()->Stretch(20, 4, 20, 4);
    p.GetComponent<Text>()->alignment = TextAlign::Left;
    p.GetComponent<Text>()->wrap = false;
    // These references are not copied with the field; a copy finds its own children by the names
    // given above.
    input->textComponent = text;
    input->placeholder = p.GetComponent<Text>();
    return o;
}

SceneObject& MakeScrollView(SceneObject& parent, const std::string& name, Vector2 position, Vector2 size, Color background) {
    SceneObject& view = MakeImage(parent, name, position, size, nullptr, background);
    view.AddComponent<RectMask>();
    ScrollView* scroll = view.AddComponent<ScrollView>();
    SceneObject& content = view.CreateChild("Content");
    UiRect* c = content.AddComponent<UiRect>();
    // Spans the viewport's top edge with the pivot on that edge, so a change of height grows the
    // content downwards. In a 600 x 400 view it starts 600 wide (span 600 plus 0) and 400 high
    // (span 0 plus 400).
    c->anchorMin = {0, 1};
    c->anchorMax = {1, 1};
    c->pivot = {0.5f, 1};
    c->sizeDelta = {0, size.y};
    scroll->content = c;
    return view;
}

}  // namespace engine::ui
