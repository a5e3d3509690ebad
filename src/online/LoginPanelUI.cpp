/*
 * Switches the account button between signed-out and signed-in looks and keeps its sign-out
 * listener in step with them. LogIn may run repeatedly and refreshes the nickname and look each
 * time, while signOutAdded_ holds it to one listener. SignOut ends the session, then drops the
 * listeners and clears that flag together, so the next LogIn adds the action again.
 */
#include "online/LoginPanelUI.h"

#include "online/FirebaseManager.h"
#include "platform/ui/Image.h"

namespace online {

void LoginPanelUI::Paint(const engine::Color& color, const char* labelKey) {
    engine::SceneObject* button = b.Get();
    if (!button) return;
    if (auto* image = button->GetComponent<engine::Image>()) image->color = color;
    const auto& children = button->Children();
    if (!children.empty())
        if (auto* image = children.front()->GetComponent<engine::Image>()) image->color = color;
    if (auto* text = button->GetComponentInChildren<engine::Text>(true)) text->SetKey(labelKey);
}

void LoginPanelUI::LogIn() {
    auto user = FirebaseManager::CurrentUser();
    if (engine::Text* n = nickname.Get()) {
        n->SetPlain(user ? user->displayName : std::string());
        n->SetEnabled(true);
    }
    Paint(kSignedInColor, "online.account.signout");
    if (signOutAdded_) return;
    if (engine::SceneObject* button = b.Get())
        if (auto* control = button->GetComponent<engine::Button>()) {
            // askSignOut is looked up at the click, so a question plugged in later still counts.
            // The click then ends there, and the session lasts until something calls SignOut.
            control->AddListener([this] {
                if (askSignOut) {
                    askSignOut();
                    return;
                }
                SignOut();
            });
            signOutAdded_ = true;
        }
}

void LoginPanelUI::SignOut() {
    if (FirebaseManager* m = FirebaseManager::Instance()) m->SignOut();
    if (engine::SceneObject* button = b.Get())
        if (auto* control = button->GetComponent<engine::Button>()) control->RemoveAllListeners();
    signOutAdded_ = false;
    Paint(bColor, "online.account.login");
    // The "-" stays the signed-out name, but a dash on the wall under "login" reads as a stray mark.
    if (engine::Text* n = nickname.Get()) {
        n->SetPlain("-");
        n->SetEnabled(false);
    }
}

}  // namespace online
