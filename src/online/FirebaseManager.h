#pragma once

#include "foundation/PersistentSingleton.h"
#include "online/CloudWrites.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/services/CloudServices.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextInput.h"

#include <optional>
#include <string>

namespace online {

class AccountForms;

// The account services for the whole run of the game: the service handles, the signed-in user,
// the sign-in and registration routines behind the forms, and the line of cloud writes. The
// first one made at launch lives until the game ends.
class FirebaseManager : public foundation::PersistentSingleton<FirebaseManager> {
public:
    // --- scene data: the forms of the scene that made this manager (a later home scene hands
    // its own forms to the first manager, since the old ones went with their scene)
    engine::Ref<engine::TextInput> emailLoginField;
    engine::Ref<engine::TextInput> passwordLoginField;
    engine::Ref<engine::Text> warningLoginText;
    engine::Ref<engine::Text> confirmLoginText;
    engine::Ref<engine::TextInput> usernameRegisterField;
    engine::Ref<engine::TextInput> emailRegisterField;
    engine::Ref<engine::TextInput> passwordRegisterField;
    engine::Ref<engine::TextInput> passwordRegisterVerifyField;
    engine::Ref<engine::Text> warningRegisterText;
    engine::Ref<engine::SceneObject> loginSection;
    engine::Ref<engine::SceneObject> registerSection;
    // An account that has no nickname yet is asked for one here before it may rank.
    engine::Ref<engine::SceneObject> nicknameSection;
    engine::Ref<engine::TextInput> nicknameField;
    engine::Ref<engine::Text> warningNicknameText;
    engine::Ref<AccountForms> forms;

    // --- set by InitFirebase
    engine::CloudServices* app = nullptr;
    engine::AuthService* auth = nullptr;
    std::optional<engine::User> user;
    std::optional<engine::DatabaseReference> dbReference;

    void OnCreate() override;
    void OnUpdate() override;

    void LoginButton();
    void RegisterButton();
    void NicknameButton();
    engine::Routine Login(std::string _email, std::string _password);
    engine::Routine Register(std::string _email, std::string _password, std::string _username);
    engine::Routine SetNickname(std::string _username);

    // The player as the services see them: none while signed out or before the services start.
    static std::optional<engine::User> CurrentUser();
    static bool SignedIn() { return CurrentUser().has_value(); }
    // Sends a write of the signed-in player's cloud save through the line; nothing when signed out.
    static void Write(const std::string& path, nlohmann::json value);
    static CloudWrites* Writes();

    // The e-mail as registration sends it: blanks at both ends and inside removed.
    static std::string CleanEmail(const std::string& typed);
    // The key of the message a form shows for a failure code, and that message in the language chosen.
    static const char* LoginMessageKey(int code);
    static const char* RegisterMessageKey(int code);
    static std::string LoginMessage(int code);
    static std::string RegisterMessage(int code);

private:
    void InitFirebase(engine::CloudServices& services);
    void AutoLogin();
    void TakeFormsOf(const FirebaseManager& copy);
    // The nickname read of registration: taken when the node could not be read or holds it.
    struct NicknameCheck {
        bool done = false;
        bool taken = false;
    };
    std::shared_ptr<NicknameCheck> CheckNickname(const std::string& name);
    void AskForNicknameIfMissing();

    CloudWrites writes_;
};

}  // namespace online
