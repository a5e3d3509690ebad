#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextInput.h"

#include <string>
#include <vector>

namespace online {

// The account forms: their fields and messages, which the account's routines read and write, and
// the forms as a player handles them: opened by the account button over a backdrop that takes
// every tap behind them, Tab to the next field, Return to submit, a spinner and no second submit
// while a request is under way, and a close button.
class AccountForms : public engine::Component {
public:
    struct Section {
        engine::Ref<engine::SceneObject> root;
        std::vector<engine::Ref<engine::TextInput>> fields;  // in Tab order
        engine::Ref<engine::Button> submit;
    };

    // --- scene data
    engine::Ref<engine::SceneObject> panel;  // the backdrop with the forms; hidden while closed
    Section login, registration, nickname;
    engine::Ref<engine::SceneObject> spinner;
    float spinnerDegreesPerSecond = 360.0f;

    engine::Ref<engine::TextInput> emailLoginField;
    engine::Ref<engine::TextInput> passwordLoginField;
    engine::Ref<engine::Text> warningLoginText;
    engine::Ref<engine::Text> confirmLoginText;
    engine::Ref<engine::TextInput> usernameRegisterField;
    engine::Ref<engine::TextInput> emailRegisterField;
    engine::Ref<engine::TextInput> passwordRegisterField;
    engine::Ref<engine::TextInput> passwordRegisterVerifyField;
    engine::Ref<engine::Text> warningRegisterText;
    // An account that has no nickname yet is asked for one here before it may rank.
    engine::Ref<engine::TextInput> nicknameField;
    engine::Ref<engine::Text> warningNicknameText;

    void OnUpdate() override;
    void OnLateUpdate() override;

    void Open();  // the sign-in form
    void ShowRegister();
    void ShowLogin();
    void ShowNickname();
    void Close();

    bool Busy() const { return busy_; }
    void SetBusy(bool busy);

    // A message by its text's key, so that it follows a change of language while it shows.
    static void Say(const engine::Ref<engine::Text>& message, const char* key);
    static void Clear(const engine::Ref<engine::Text>& message);
    static std::string Typed(const engine::Ref<engine::TextInput>& field);
    // The key of the message a form shows for a failure code, and that message in the language chosen.
    static const char* LoginMessageKey(int code);
    static const char* RegisterMessageKey(int code);
    static std::string LoginMessage(int code);
    static std::string RegisterMessage(int code);

private:
    void Show(Section& section);
    Section* Shown();

    bool busy_ = false;
    engine::TextInput* focusedLastFrame_ = nullptr;
    Section* focusedSection_ = nullptr;
};

}  // namespace online
