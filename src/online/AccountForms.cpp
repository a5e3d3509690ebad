/*
 * Runs the sign-in, registration and nickname forms, which share one panel and are shown one at a
 * time. Which form is open is read from the active scene objects, not from a stored state.
 * Keyboard handling spans two frames: the late update notes the focused field and its form, and
 * the next update acts on Tab or Return from that note.
 */
#include "online/AccountForms.h"

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/resources/Strings.h"
#include "platform/services/ServiceErrorCode.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace online {

using engine::Input;
using engine::Key;

// The section must be one of the three members themselves, since the loop compares addresses; a
// copy would hide all three. The focus comes last, when the field's form is already active.
void AccountForms::Show(Section& section) {
    if (engine::SceneObject* p = panel.Get()) p->SetActive(true);
    for (Section* s : {&login, &registration, &nickname})
        if (engine::SceneObject* root = s->root.Get()) root->SetActive(s == &section);
    if (!section.fields.empty())
        if (engine::TextInput* first = section.fields.front().Get()) first->Focus();
}

void AccountForms::Open() { Show(login); }
void AccountForms::ShowRegister() { Show(registration); }
void AccountForms::ShowLogin() { Show(login); }
void AccountForms::ShowNickname() { Show(nickname); }

void AccountForms::Close() {
    // The focus is dropped first, so the keyboard is not left with a field on a hidden form.
    if (engine::TextInput* f = engine::UiSystem::FocusedInput()) f->Blur();
    if (engine::SceneObject* p = panel.Get()) p->SetActive(false);
}

AccountForms::Section* AccountForms::Shown() {
    engine::SceneObject* p = panel.Get();
    if (!p || !p->ActiveInHierarchy()) return nullptr;
    for (Section* s : {&login, &registration, &nickname})
        if (engine::SceneObject* root = s->root.Get(); root && root->ActiveInHierarchy()) return s;
    return nullptr;
}

// Turns off the three submit buttons, not only the shown one, so switching forms during a request
// offers no live button.
void AccountForms::SetBusy(bool busy) {
    busy_ = busy;
    for (Section* s : {&login, &registration, &nickname})
        if (engine::Button* b = s->submit.Get()) b->interactable = !busy;
    if (engine::SceneObject* sp = spinner.Get()) sp->SetActive(busy);
}

void AccountForms::OnUpdate() {
    if (busy_)
        if (engine::SceneObject* sp = spinner.Get())
            if (auto* rect = sp->GetComponent<engine::UiRect>())
                rect->localRotation -= spinnerDegreesPerSecond * engine::Time::UnscaledDeltaTime();
    Section* section = Shown();
    // The field hands the key to nobody (it only ends its editing), so the form remembers which
    // field had the keyboard when the frame began.
    if (!section || section != focusedSection_ || !focusedLastFrame_) return;
    if (Input::GetKeyDown(Key::Tab)) {
        for (std::size_t i = 0; i < section->fields.size(); ++i) {
            if (section->fields[i].Get() != focusedLastFrame_) continue;
            // The remainder wraps the last field round to the first: with four fields, index 3
            // leads to (3 + 1) % 4 = 0.
            if (engine::TextInput* next = section->fields[(i + 1) % section->fields.size()].Get()) next->Focus();
            break;
        }
    } else if (Input::GetKeyDown(Key::Return)) {
        if (engine::Button* b = section->submit.Get()) b->Click();
    }
}

void AccountForms::OnLateUpdate() {
    // Cleared every frame, so the note is at most one frame old. OnUpdate compares this pointer
    // but does not dereference it.
    focusedLastFrame_ = nullptr;
    focusedSection_ = Shown();
    if (!focusedSection_) return;
    engine::TextInput* focused = engine::UiSystem::FocusedInput();
    for (const auto& f : focusedSection_->fields)
        if (f.Get() == focused) focusedLastFrame_ = focused;
}

void AccountForms::Say(const engine::Ref<engine::Text>& message, const char* key) {
    if (engine::Text* t = message.Get()) t->SetKey(key);
}

void AccountForms::Clear(const engine::Ref<engine::Text>& message) {
    if (engine::Text* t = message.Get()) t->SetPlain("");
}

std::string AccountForms::Typed(const engine::Ref<engine::TextInput>& field) {
    engine::TextInput* f = field.Get();
    return f ? f->text : std::string();
}

// A code with no case of its own gets the general failure text; EmailAlreadyInUse, for one, has
// its own text only when registering.
const char* AccountForms::LoginMessageKey(int code) {
    namespace c = engine::ServiceErrorCode;
    switch (code) {
        case c::InvalidEmail: return "online.signin.error.invalidemail";
        case c::WrongPassword: return "online.signin.error.wrongpassword";
        case c::UserNotFound: return "online.signin.error.nouser";
        case c::MissingEmail: return "online.error.missingemail";
        case c::MissingPassword: return "online.error.missingpassword";
        default: return "online.signin.error.failed";
    }
}

const char* AccountForms::RegisterMessageKey(int code) {
    namespace c = engine::ServiceErrorCode;
    switch (code) {
        case c::EmailAlreadyInUse: return "online.register.error.emailinuse";
        case c::WeakPassword: return "online.register.error.weakpassword";
        case c::MissingEmail: return "online.error.missingemail";
        case c::MissingPassword: return "online.error.missingpassword";
        default: return "online.register.error.failed";
    }
}

// Translated at the moment of the call, so unlike a text set through Say, the returned string does
// not follow a later change of language.
std::string AccountForms::LoginMessage(int code) { return engine::Tr(LoginMessageKey(code)); }

std::string AccountForms::RegisterMessage(int code) { return engine::Tr(RegisterMessageKey(code)); }

}  // namespace online
