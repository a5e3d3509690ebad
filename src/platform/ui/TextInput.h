#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/input/Input.h"
#include "platform/ui/UiPointerTarget.h"

#include "platform/core/Vector3.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Text;

// A one-line text field. A click focuses it (and starts the platform's text input); typed text
// goes in at the caret exactly as typed, blanks included. A password field shows one "•" per
// character but keeps the real text. It shows its text through `textComponent` and, while empty,
// `placeholder`.
class TextInput : public Cloneable<TextInput>, public UiPointerTarget {
public:
    std::string text;
    bool password = false;
    int characterLimit = 0;  // in characters; 0 for none
    bool interactable = true;
    // The placeholder stays in sight as the field's label: while the field has focus or text it
    // shrinks into the field's top and the text sits under it, so a filled form still says what
    // each field holds. Off, the placeholder hides as soon as the field is focused.
    bool floatingLabel = false;
    // What shows the text and the hint; when none is set, the children named "Text" and
    // "Placeholder" (so a copy of a field shows through its own children).
    Ref<Text> textComponent;
    Ref<Text> placeholder;

    std::vector<std::function<void(const std::string&)>> onValueChanged;
    std::vector<std::function<void(const std::string&)>> onEndEdit;

    TextInput() = default;
    TextInput(const TextInput& o);

    bool Focused() const;
    void Focus();
    void Blur();

    // The caret as a byte offset into `text`, always on a character boundary.
    std::size_t Caret() const { return caret_ > text.size() ? text.size() : caret_; }
    void SetCaret(std::size_t byteOffset);
    void Insert(std::string_view utf8);
    void HandleKey(Key key);
    // What the field shows: the text, or a bullet per character for a password.
    std::string DisplayText() const;

    bool TakesPress() const override { return interactable; }
    void UiClick() override { Focus(); }
    void OnLateUpdate() override;
    void OnDisable() override;

private:
    void Changed();
    Text* Shown(Ref<Text>& set, const char* childName) const;
    void RaiseLabel(Text& label, Text* shown, bool raise);
    std::size_t caret_ = 0;
    // The label's and the text's layout at rest, kept while the label is raised.
    struct Rest {
        Vector2 labelMin, labelMax, textMin, textMax;
        float labelSize = 0.0f;
    };
    std::optional<Rest> raised_;
};

}  // namespace engine
