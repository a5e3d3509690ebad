#pragma once

#include "foundation/PersistentSingleton.h"
#include "online/CloudWrites.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/services/CloudServices.h"

#include <optional>
#include <string>

namespace online {

class AccountForms;

// The account's session for the whole run of the game: the service handles, the signed-in user,
// the sign-in, registration and nickname routines behind the forms (which hold the fields and
// messages), and the line of cloud writes. The first one made at launch lives until the game ends.
class FirebaseManager : public foundation::PersistentSingleton<FirebaseManager> {
public:
    // --- scene data: the forms of the scene that made this manager (a later home scene hands
    // its own forms to the first manager, since the old ones went with their scene)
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

    // Ends the session; the forms and the account button are the caller's to repaint.
    void SignOut();

    // The player as the services see them: none while signed out or before the services start.
    static std::optional<engine::User> CurrentUser();
    // Sends a write of the signed-in player's cloud save through the line; nothing when signed out.
    static void Write(const std::string& path, nlohmann::json value);
    static CloudWrites* Writes();

    // The e-mail as registration sends it: blanks at both ends and inside removed.
    static std::string CleanEmail(const std::string& typed);

private:
    void InitFirebase(engine::CloudServices& services);
    void AutoLogin();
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
