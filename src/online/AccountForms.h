#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextInput.h"

#include <vector>

namespace online {

// The account forms as a player handles them: opened by the account button over a backdrop
// that takes every tap behind them, Tab to the next field, Return to submit, a spinner and no
// second submit while a request is under way, and a close button.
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

    void OnUpdate() override;
    void OnLateUpdate() override;

    void Open();  // the sign-in form
    void ShowRegister();
    void ShowLogin();
    void ShowNickname();
    void Close();

    bool Busy() const { return busy_; }
    void SetBusy(bool busy);

private:
    void Show(Section& section);
    Section* Shown();

    bool busy_ = false;
    engine::TextInput* focusedLastFrame_ = nullptr;
    Section* focusedSection_ = nullptr;
};

}  // namespace online
