/*
 * Edits one line of UTF-8 text at a byte-offset caret and mirrors it into Text components each
 * late update. Insert and HandleKey change `text` and then call Changed; OnLateUpdate copies the
 * result to the screen, so a direct write to `text` shows too, but without telling listeners.
 * Focus is recorded in UiSystem rather than here, so one field at most has it, and Focus and Blur
 * both go through that record. With a floating label, RaiseLabel moves the layout once per change
 * of state and keeps the resting layout to go back to.
 */
#include "platform/ui/TextInput.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

#include <cmath>

namespace engine {
namespace {

// UTF-8 bytes after the first of a character have the form 10xxxxxx. In "é" (C3 A9), C3 starts the
// character and A9 continues it.
bool Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Counts code points by their first bytes: "aé" is three bytes but two characters.
std::size_t CountCharacters(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if (!Continuation(c)) ++n;
    return n;
}

}  // namespace

// Listeners are wiring of the scene and travel with copies; focus and caret do not.
TextInput::TextInput(const TextInput& o)
    : Cloneable<TextInput>(o), UiPointerTarget(), text(o.text), password(o.password), characterLimit(o.characterLimit),
      interactable(o.interactable), floatingLabel(o.floatingLabel), onValueChanged(o.onValueChanged),
      onEndEdit(o.onEndEdit) {}

bool TextInput::Focused() const { return UiSystem::FocusedInput() == this; }

void TextInput::Focus() {
    if (!interactable || !IsActiveAndEnabled()) return;
    // The other field must blur while it is still the focused one: Blur does nothing otherwise,
    // and its onEndEdit listeners would not run.
    if (TextInput* other = UiSystem::FocusedInput(); other && other != this) other->Blur();
    UiSystem::SetSelected(&Object());
    UiSystem::SetFocusedInput(this);
    caret_ = text.size();
}

void TextInput::Blur() {
    // Keeps onEndEdit to one run per focus, and stops a field that is merely being disabled from
    // clearing another field's focus.
    if (!Focused()) return;
    // Cleared before the listeners run, so a listener that calls Blur again returns at once.
    UiSystem::SetFocusedInput(nullptr);
    const std::string now = text;
    for (auto& fn : onEndEdit) fn(now);
}

void TextInput::SetCaret(std::size_t at) {
    // Clamps, then steps back to the start of a character: in "aé", offset 2 lies inside "é" and
    // becomes 1. The end of the text is a boundary already.
    at = std::min(at, text.size());
    while (at > 0 && at < text.size() && Continuation(static_cast<unsigned char>(text[at]))) --at;
    caret_ = at;
}

void TextInput::Insert(std::string_view utf8) {
    std::size_t at = Caret();
    // Takes one whole character per pass, so the limit never cuts one in half. With a limit of 5
    // and "abc" in the field, inserting "xyz" leaves "abcxy" when the caret is at the end.
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t len = 1;
        while (i + len < utf8.size() && Continuation(static_cast<unsigned char>(utf8[i + len]))) ++len;
        const char c = utf8[i];
        // A one-line field: line breaks and other control characters do not go in.
        if (len == 1 && static_cast<unsigned char>(c) < 0x20) {
            i += len;
            continue;
        }
        if (characterLimit > 0 && CountCharacters(text) >= static_cast<std::size_t>(characterLimit)) break;
        text.insert(at, utf8.substr(i, len));
        at += len;
        i += len;
    }
    caret_ = at;
    // Listeners hear once per call, not once per character, and with the caret already in its new
    // place.
    Changed();
}

void TextInput::HandleKey(Key key) {
    std::size_t at = Caret();
    switch (key) {
        case Key::Backspace:
            if (at == 0) return;
            {
                // Walks back to the character's first byte: behind a lone "€" the caret is at 3,
                // `from` goes from 2 to 0, and all three bytes go.
                std::size_t from = at - 1;
                while (from > 0 && Continuation(static_cast<unsigned char>(text[from]))) --from;
                text.erase(from, at - from);
                caret_ = from;
            }
            Changed();
            return;
        case Key::Delete:
            if (at >= text.size()) return;
            {
                std::size_t to = at + 1;
                while (to < text.size() && Continuation(static_cast<unsigned char>(text[to]))) ++to;
                text.erase(at, to - at);
            }
            Changed();
            return;
        case Key::Left:
            // One byte back may land inside a character; SetCaret moves on to its start.
            if (at > 0) SetCaret(at - 1);
            return;
        case Key::Right:
            if (at < text.size()) {
                // SetCaret would not do here: it rounds down, so from a multi-byte character it
                // would return to where the caret already is.
                ++at;
                while (at < text.size() && Continuation(static_cast<unsigned char>(text[at]))) ++at;
                caret_ = at;
            }
            return;
        case Key::Home: caret_ = 0; return;
        case Key::End: caret_ = text.size(); return;
        case Key::Paste: {
            // A one-line field: the clipboard's line breaks would only hide what follows them.
            std::string pasted = UiSystem::ClipboardText();
            std::erase_if(pasted, [](char c) { return c == '\n' || c == '\r'; });
            Insert(pasted);
            return;
        }
        // All three end editing alike; Escape keeps the typed text too.
        case Key::Return:
        case Key::Tab:
        case Key::Escape: Blur(); return;
        default: return;
    }
}

std::string TextInput::DisplayText() const {
    if (!password) return text;
    std::string out;
    // The bullet is three bytes long in UTF-8, and OnLateUpdate counts on that when it places the
    // caret.
    for (std::size_t i = 0, n = CountCharacters(text); i < n; ++i) out += "\xE2\x80\xA2";
    return out;
}

void TextInput::Changed() {
    // A copy, so a listener that rewrites `text` does not alter what the next one receives.
    const std::string now = text;
    for (auto& fn : onValueChanged) fn(now);
}

Text* TextInput::Shown(Ref<Text>& set, const char* childName) const {
    if (Text* t = set.Get()) return t;
    for (SceneObject* child : Object().Children())
        if (child->name == childName && !child->IsRemoved())
            if (Text* t = child->GetComponent<Text>()) return t;
    return nullptr;
}

void TextInput::OnLateUpdate() {
    if (Text* t = Shown(textComponent, "Text")) {
        std::string shown = DisplayText();
        // The caret blinks at half a second; a password's caret sits after its bullets.
        if (Focused() && std::fmod(Time::UnscaledTime(), 1.0f) < 0.5f) {
            // Characters before the caret, not bytes: a password "aé" with the caret at byte 3 has
            // two, so the bar goes in at byte 6, after two bullets.
            const std::size_t chars = CountCharacters(std::string_view(text).substr(0, Caret()));
            std::size_t byte = 0;
            if (password) byte = chars * 3;
            else byte = Caret();
            shown.insert(std::min(byte, shown.size()), "|");
        }
        if (t->text != shown) t->text = std::move(shown);
    }
    Text* p = Shown(placeholder, "Placeholder");
    if (!p) return;
    if (!floatingLabel) {
        p->SetEnabled(text.empty() && !Focused());
        return;
    }
    p->SetEnabled(true);
    RaiseLabel(*p, Shown(textComponent, "Text"), Focused() || !text.empty());
}

void TextInput::RaiseLabel(Text& label, Text* shown, bool raise) {
    // `raised_` holds a value just while the label is up, so it doubles as the state. Without this
    // return the next frame would save the raised layout as the resting one.
    if (raise == raised_.has_value()) return;
    UiRect* labelRect = label.Object().GetComponent<UiRect>();
    UiRect* textRect = shown ? shown->Object().GetComponent<UiRect>() : nullptr;
    const UiRect* field = Object().GetComponent<UiRect>();
    // `raised_` is left as it was, so the move is tried again at the next late update.
    if (!labelRect || !field) return;
    if (!raise) {
        labelRect->SetOffsetMin(raised_->labelMin);
        labelRect->SetOffsetMax(raised_->labelMax);
        label.fontSize = raised_->labelSize;
        if (textRect) {
            textRect->SetOffsetMin(raised_->textMin);
            textRect->SetOffsetMax(raised_->textMax);
        }
        raised_.reset();
        return;
    }
    Rest rest{labelRect->OffsetMin(), labelRect->OffsetMax(), {}, {}, label.fontSize};
    if (textRect) {
        rest.textMin = textRect->OffsetMin();
        rest.textMax = textRect->OffsetMax();
    }
    raised_ = rest;
    // The label takes the top two fifths of the field, the text the rest below it.
    const float split = field->Height() * 0.4f;
    // For a field 100 high the split is 40: the label's lower offset becomes 60, the text's upper
    // offset drops by 36, and a label of size 40 shrinks to 24.
    labelRect->SetOffsetMin({rest.labelMin.x, field->Height() - split});
    label.fontSize = rest.labelSize * 0.6f;
    if (textRect) textRect->SetOffsetMax({rest.textMax.x, rest.textMax.y - split + 4.0f});
}

// A disabled field would otherwise stay the focused one and go on receiving keys. This also runs
// onEndEdit.
void TextInput::OnDisable() { Blur(); }

}  // namespace engine
