/*
 * Starts the cloud services, keeps the session and runs the account forms. OnCreate asks for the
 * services' check, and InitFirebase then fills auth and dbReference; until that happens
 * CurrentUser answers none, so Write and OnUpdate do nothing. The buttons read the fields and
 * start a coroutine, which marks the forms busy, polls its tasks and reports on the forms. Signing
 * in makes DatabaseManager load the cloud save, while registering or choosing a nickname writes
 * the name and the user record instead.
 */
#include "online/FirebaseManager.h"

#include "online/AccountForms.h"
#include "online/DatabaseManager.h"
#include "online/DebugLines.h"
#include "online/LoginPanelUI.h"
#include "online/RecordMerge.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <fmt/format.h>

#include <cctype>

namespace online {

using engine::Log;
using engine::LogWarning;
using engine::Routine;
using engine::Task;

namespace {

// A form's message and a field's text, on the forms the manager has now: a later home scene
// brings its own while a routine may still be waiting.
void Say(const engine::Ref<AccountForms>& forms, engine::Ref<engine::Text> AccountForms::*message, const char* key) {
    if (AccountForms* f = forms.Get()) AccountForms::Say(f->*message, key);
}

void Clear(const engine::Ref<AccountForms>& forms, engine::Ref<engine::Text> AccountForms::*message) {
    if (AccountForms* f = forms.Get()) AccountForms::Clear(f->*message);
}

std::string Typed(const engine::Ref<AccountForms>& forms, engine::Ref<engine::TextInput> AccountForms::*field) {
    AccountForms* f = forms.Get();
    // Without forms the answer is empty text, which Blank then turns down like an empty field.
    return f ? AccountForms::Typed(f->*field) : std::string();
}

std::string Describe(const engine::ServiceError& e) { return fmt::format("error {}: {}", e.code, e.message); }

// Empty text counts as blank. The loop reads unsigned chars because isspace is undefined for
// negative values, which UTF-8 bytes can be as plain chars.
bool Blank(const std::string& s) {
    for (unsigned char c : s)
        if (!std::isspace(c)) return false;
    return true;
}

// Waits capture plain pointers into the routine's frame: GCC 12 destroys the temporaries of a
// co_await expression twice, so a lambda that owns a Task or a shared_ptr there breaks its count.

// Marks the forms busy for as long as a routine runs, however it ends.
struct BusyForms {
    explicit BusyForms(engine::Ref<AccountForms> f) : forms(std::move(f)) {
        if (AccountForms* a = forms.Get()) a->SetBusy(true);
    }
    ~BusyForms() {
        if (AccountForms* a = forms.Get()) a->SetBusy(false);
    }
    // Its own reference, not the manager's: if a later scene's forms take over during the routine,
    // the mark still comes off the forms it was put on.
    engine::Ref<AccountForms> forms;
};

// With no forms nothing counts as busy.
bool FormsBusy(const engine::Ref<AccountForms>& forms) {
    const AccountForms* a = forms.Get();
    return a && a->Busy();
}

}  // namespace

void FirebaseManager::OnCreate() {
    foundation::PersistentSingleton<FirebaseManager>::OnCreate();
    FirebaseManager* first = Instance();
    if (first && first != this) {
        // A later home scene brings its own copy of this manager. The first one stays in charge
        // and takes over the new forms, while its write line is neither reloaded nor given its
        // callbacks again.
        first->forms = forms;
    } else {
        writes_.Load();
        writes_.SetMerge(&RecordMerge::Rebuild, &DatabaseManager::AdoptCloud);
    }
    // From here on a later copy does the same as the first, so a new home scene runs InitFirebase
    // again on the first manager, and with it the version check and the load of a signed-in
    // player's save.
    Log(DebugLines::kManagerMade);
    engine::CloudServices* services = engine::DefaultCloudServices();
    if (!services) {
        engine::LogError("Could not resolve all dependencies: no cloud services in this run");
        return;
    }
    // The answer may come after this copy is gone; the first manager carries on with it.
    services->CheckAndFixDependenciesAsync().ContinueWith([services](const Task<engine::DependencyStatus>& t) {
        // Looked up at the time of the answer, in place of a captured this, which might be gone by
        // then.
        FirebaseManager* manager = Instance();
        if (!manager) return;
        if (t.IsCompletedSuccessfully() && t.Result() == engine::DependencyStatus::Available) {
            manager->InitFirebase(*services);
        } else {
            engine::LogError(std::string("Could not resolve all dependencies: ") +
                             (t.IsFaulted() ? Describe(t.Error()) : "Unavailable"));
        }
    });
}

// The references come first and AutoLogin last: CurrentUser reads auth, and the load needs
// dbReference and returns without it. Attaching the database is what lets the line send.
void FirebaseManager::InitFirebase(engine::CloudServices& services) {
    dbReference = services.Database().RootReference();
    app = &services;
    auth = &services.Auth();
    writes_.Attach(&services.Database());
    services.SetAnalyticsCollectionEnabled(true);
    Log(DebugLines::kServicesReady);
    if (DatabaseManager* db = DatabaseManager::Instance()) db->GetCurrentVersion();
    AutoLogin();
}

// Takes up a session the auth service already holds, with no form involved.
void FirebaseManager::AutoLogin() {
    if (!CurrentUser()) return;
    if (DatabaseManager* db = DatabaseManager::Instance()) db->LoadUserData();
    AskForNicknameIfMissing();
}

void FirebaseManager::OnUpdate() {
    // Unscaled time keeps retries coming due while the game's time is slowed or stopped. Only the
    // writes of the player signed in now are pumped.
    if (auto u = CurrentUser()) writes_.Pump(u->userId, engine::Time::UnscaledTime());
}

// Asks the auth service each time rather than returning the user member, which changes only where
// a routine sets it or SignOut clears it. None means either nobody signed in or services not
// ready.
std::optional<engine::User> FirebaseManager::CurrentUser() {
    FirebaseManager* m = Instance();
    if (!m || !m->auth) return std::nullopt;
    return m->auth->CurrentUser();
}

// The line belongs to the manager, so the pointer is good only as long as the manager lives.
CloudWrites* FirebaseManager::Writes() {
    FirebaseManager* m = Instance();
    return m ? &m->writes_ : nullptr;
}

void FirebaseManager::Write(const std::string& path, nlohmann::json value) {
    auto u = CurrentUser();
    if (!u) return;
    // Instance() needs no check here: CurrentUser has just found a user through it.
    Instance()->writes_.Write(u->userId, path, std::move(value));
}

// Whitespace of any kind is cut from both ends, but inside only the space character goes. So "  ab
// c" followed by a tab becomes "abc", while a tab between two letters stays.
std::string FirebaseManager::CleanEmail(const std::string& typed) {
    std::size_t from = 0, to = typed.size();
    while (from < to && std::isspace(static_cast<unsigned char>(typed[from]))) ++from;
    while (to > from && std::isspace(static_cast<unsigned char>(typed[to - 1]))) --to;
    std::string out;
    for (std::size_t i = from; i < to; ++i)
        if (typed[i] != ' ') out += typed[i];
    return out;
}

// Unsent writes are not touched: they stay in the line under their own user's id until that user
// is back.
void FirebaseManager::SignOut() {
    if (auth) auth->SignOut();
    user.reset();
}

void FirebaseManager::LoginButton() {
    // A second press during a running routine is ignored, so two sign-ins or registrations do not
    // overlap on the same forms.
    if (FormsBusy(forms)) return;
    StartRoutine(Login(Typed(forms, &AccountForms::emailLoginField), Typed(forms, &AccountForms::passwordLoginField)));
}

void FirebaseManager::RegisterButton() {
    if (FormsBusy(forms)) return;
    StartRoutine(Register(Typed(forms, &AccountForms::emailRegisterField), Typed(forms, &AccountForms::passwordRegisterField),
                          Typed(forms, &AccountForms::usernameRegisterField)));
}

void FirebaseManager::NicknameButton() {
    if (FormsBusy(forms)) return;
    StartRoutine(SetNickname(Typed(forms, &AccountForms::nicknameField)));
}

// The texts are taken by value because a coroutine copies its parameters into its frame.
// References to the button's temporaries would dangle after the first wait.
Routine FirebaseManager::Login(std::string _email, std::string _password) {
    BusyForms busy(forms);
    if (!auth) {
        // The services never started (the server was not there at launch): nobody can sign in.
        Say(forms, &AccountForms::warningLoginText, AccountForms::LoginMessageKey(engine::ServiceErrorCode::Unavailable));
        co_return;
    }
    Task<engine::User> task = auth->SignInWithEmailAndPasswordAsync(_email, _password);
    co_await engine::Until([w = &task] { return (*w).IsCompleted(); });
    if (task.IsFaulted()) {
        LogWarning(fmt::format("Failed to register task with {0}", Describe(task.Error())));
        Say(forms, &AccountForms::warningLoginText, AccountForms::LoginMessageKey(task.Error().code));
        co_return;
    }
    // Set only after success, so a failed sign-in leaves the former value.
    user = task.Result();
    Log(fmt::format("User signed in successfully: {0} ({1})", user->displayName, user->email));
    Clear(forms, &AccountForms::warningLoginText);
    Say(forms, &AccountForms::confirmLoginText, "online.signin.done");
    // The login panel is switched by the load once its read has answered, not here.
    if (DatabaseManager* db = DatabaseManager::Instance()) db->LoadUserData();
    AskForNicknameIfMissing();
}

// Answers at once with a shared result that the read fills later. The callback holds its own
// share, so the result outlives a routine that ended early. A missing database or a failed read
// counts as taken: a name that cannot be checked is refused.
std::shared_ptr<FirebaseManager::NicknameCheck> FirebaseManager::CheckNickname(const std::string& name) {
    auto check = std::make_shared<NicknameCheck>();
    if (!dbReference) {
        check->taken = true;
        check->done = true;
        return check;
    }
    dbReference->Child("nicknames").GetValueAsync().ContinueWith([name, check](const Task<engine::DataSnapshot>& t) {
        Log(DebugLines::kReadAnswered);
        if (t.IsFaulted()) {
            Log(DebugLines::kReadFailed);
            check->taken = true;
        } else {
            const engine::DataSnapshot& snapshot = t.Result();
            Log("DataSnapshot { key = " + snapshot.Key() + ", value = " + snapshot.GetRawJsonValue() + " }");
            Log(snapshot.GetRawJsonValue());
            for (const engine::DataSnapshot& child : snapshot.Children()) {
                const nlohmann::json& v = child.Value();
                // Non-string values are compared by their JSON text, so a stored number 123
                // matches the typed name "123". The comparison is exact: "Kot" and "kot" are
                // different names.
                const std::string text = v.is_string() ? v.get<std::string>() : v.dump();
                Log(text);
                if (text == name) {
                    check->taken = true;
                    Log(DebugLines::kNicknameTaken);
                    break;
                }
            }
        }
        // Set last, because a waiting routine goes on as soon as done is true and reads taken
        // right after.
        check->done = true;
    });
    return check;
}

// An empty display name marks an account that has no nickname yet, for instance one whose
// registration stopped before the name was set.
void FirebaseManager::AskForNicknameIfMissing() {
    auto u = CurrentUser();
    if (!u || !u->displayName.empty()) return;
    if (AccountForms* f = forms.Get()) f->ShowNickname();
}

// The checks run before anything is created: a blank name and differing passwords first, as they
// need no server, then the nickname. An account is therefore made only once its name was found
// free.
Routine FirebaseManager::Register(std::string _email, std::string _password, std::string _username) {
    BusyForms busy(forms);
    Log(DebugLines::kRegisterStarted);
    const std::string email = CleanEmail(_email);
    Log(email + DebugLines::kCleanedEmail);
    if (Blank(_username)) {
        Say(forms, &AccountForms::warningRegisterText, "online.error.missingusername");
        co_return;
    }
    if (Typed(forms, &AccountForms::passwordRegisterField) != Typed(forms, &AccountForms::passwordRegisterVerifyField)) {
        Say(forms, &AccountForms::warningRegisterText, "online.register.error.passwordmismatch");
        co_return;
    }
    auto check = CheckNickname(_username);
    co_await engine::Until([w = &check] { return (*w)->done; });
    if (check->taken) {
        Say(forms, &AccountForms::warningRegisterText, "online.error.nicknametaken");
        co_return;
    }
    // Not a conditional expression, for the same reason as the waits' captures.
    Task<engine::User> created = Task<engine::User>::FromError({engine::ServiceErrorCode::Unavailable, "no services"});
    // Without auth the task stays the failed one it began as, and the branch below reports it like
    // any refused registration.
    if (auth) created = auth->CreateUserWithEmailAndPasswordAsync(email, _password);
    co_await engine::Until([w = &created] { return (*w).IsCompleted(); });
    if (created.IsFaulted()) {
        LogWarning(fmt::format("Failed to register task with {0}", Describe(created.Error())));
        Say(forms, &AccountForms::warningRegisterText, AccountForms::RegisterMessageKey(created.Error().code));
        co_return;
    }
    if (created.Result().userId.empty()) co_return;
    user = created.Result();
    Task<engine::Nothing> named = auth->UpdateUserProfileAsync(_username);
    co_await engine::Until([w = &named] { return (*w).IsCompleted(); });
    // The account exists by now and stays signed in without a nickname. A later sign-in finds the
    // empty name and asks for one.
    if (named.IsFaulted()) {
        LogWarning(fmt::format("Failed to register task with {0}", Describe(named.Error())));
        Say(forms, &AccountForms::warningRegisterText, "online.error.nicknamefailed");
        co_return;
    }
    if (AccountForms* f = forms.Get()) {
        if (engine::SceneObject* r = f->registration.root.Get()) r->SetActive(false);
        if (engine::SceneObject* l = f->login.root.Get()) l->SetActive(true);
    }
    Clear(forms, &AccountForms::warningRegisterText);
    // Comes after the profile update because the user record carries the display name.
    if (DatabaseManager* db = DatabaseManager::Instance()) db->UpdateUserData();
    // One entry for each user id, so a new name replaces the old one. CheckNickname searches these
    // same entries.
    if (auto u = CurrentUser()) Write("nicknames/" + u->userId, _username);
    // Nothing is loaded after a registration, so no load will switch the button: the new
    // player is signed in now and must be able to sign out now.
    if (LoginPanelUI* panel = LoginPanelUI::Instance()) panel->LogIn();
}

Routine FirebaseManager::SetNickname(std::string _username) {
    BusyForms busy(forms);
    Clear(forms, &AccountForms::warningNicknameText);
    if (Blank(_username)) {
        Say(forms, &AccountForms::warningNicknameText, "online.error.missingusername");
        co_return;
    }
    auto check = CheckNickname(_username);
    co_await engine::Until([w = &check] { return (*w)->done; });
    if (check->taken) {
        Say(forms, &AccountForms::warningNicknameText, "online.error.nicknametaken");
        co_return;
    }
    // The player may have signed out during the wait. Finding a user also proves that auth is set
    // for the next call.
    if (!CurrentUser()) co_return;
    Task<engine::Nothing> named = auth->UpdateUserProfileAsync(_username);
    co_await engine::Until([w = &named] { return (*w).IsCompleted(); });
    if (named.IsFaulted()) {
        LogWarning(fmt::format("Failed to register task with {0}", Describe(named.Error())));
        Say(forms, &AccountForms::warningNicknameText, "online.error.nicknamefailed");
        co_return;
    }
    // Read again after the second wait, both to notice a sign-out and to keep the user as the
    // service holds it now.
    auto u = CurrentUser();
    if (!u) co_return;
    user = u;
    Write("nicknames/" + u->userId, _username);
    // Returns without sending if a load is still under way; the periodic write then carries the
    // name later.
    if (DatabaseManager* db = DatabaseManager::Instance()) db->UpdateUserData();
    // Closed only on success: each failure above leaves the form open with its message for another
    // try.
    if (AccountForms* f = forms.Get()) f->Close();
    if (LoginPanelUI* panel = LoginPanelUI::Instance()) panel->LogIn();
}

}  // namespace online
