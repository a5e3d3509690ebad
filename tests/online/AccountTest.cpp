/*
 * Drives the account form through its fields and buttons and checks what the player sees, what
 * reaches the log, the local save and the cloud records. Each test first writes a local save and
 * then starts the online scene; where a test needs an existing account it makes one before
 * touching the form. A form is sent, the test waits until it has settled, and only then reads the
 * message texts, because the answers come asynchronously. Sign-in state and the services live on
 * within a test, so table rows run in sequence against the accounts made before them.
 */
#include "OnlineFixture.h"

#include "platform/input/InputSystem.h"

namespace {

using online::FirebaseManager;

struct AccountTest : OnlineFixture {
    // The form put away, the signed-in account button pressed and its question answered yes.
    void SignOutByTheAccountButton() {
        // The open form has a backdrop that takes the taps behind it, so the form is closed before
        // the account button is pressed.
        Click("CloseForm");
        Click("AccountButton");
        Click("SignOutYes");
    }
};

TEST_F(AccountTest, EverySignInFailureShowsItsMessageUnderTheForm) {
    Save();
    StartOnline();
    MakeAccount("kept@example.com", "Kept");
    struct Row {
        const char* email;
        const char* password;
        int injectedFailure;  // 0: none
        const char* message;
    };
    // One account exists, so the first five rows fail on their own input. The last row has the
    // right e-mail and password: only the injected network failure can make it fail, and it shows
    // the general message.
    const Row rows[] = {
        {"not-an-address", "turtle-pass", 0, "Invalid Email"},
        {"kept@example.com", "wrong-pass", 0, "Wrong Password"},
        {"nobody@example.com", "turtle-pass", 0, "Account does not exist"},
        {"", "turtle-pass", 0, "Missing Email"},
        {"kept@example.com", "", 0, "Missing Password"},
        {"kept@example.com", "turtle-pass", engine::ServiceErrorCode::Network, "Login Failed!"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        // Armed for one failure and set before the form is sent, so this row's own request meets
        // it. Rows with 0 leave the faults alone.
        if (row.injectedFailure) Services().SetFaults({.failNext = 1, .failureCode = row.injectedFailure});
        // A new capture for each row, so the count of one warning below covers this row's attempt
        // and not the earlier ones.
        engine::LogCapture log;
        SignInForm(row.email, row.password);
        ASSERT_TRUE(Settled());
        EXPECT_EQ(Shown("WarningLogin"), row.message);
        EXPECT_FALSE(pet::Account::IsSignedIn());
        const auto warnings = log.Texts(engine::LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_TRUE(warnings[0].starts_with("Failed to register task with ")) << warnings[0];
        // Searching for an empty string finds it at position 0, which would fail this check for
        // the row without a password. That row searches instead for a control character the
        // message is not expected to hold.
        EXPECT_EQ(warnings[0].find(row.password[0] ? row.password : "\x01"), std::string::npos) << "no password in the log";
        Click("CloseForm");
    }
}

TEST_F(AccountTest, RegistrationChecksRunInTheTablesOrder) {
    Save();
    StartOnline();
    MakeAccount("taken@example.com", "Shelly");
    struct Row {
        const char* nickname;
        const char* email;
        const char* password;
        const char* again;
        const char* message;
    };
    const Row rows[] = {
        // Three blanks are no nickname, and that is found before the passwords are compared.
        {"   ", "a@example.com", "turtle-pass", "different", "Missing Username"},
        {"Franek", "a@example.com", "turtle-pass", "turtle-pasS", "Password Does Not Match!"},
        {"Shelly", "new@example.com", "turtle-pass", "turtle-pass", "nickname already in use"},
        {"Franek", "taken@example.com", "turtle-pass", "turtle-pass", "Email Already In Use"},
        {"Franek", "b@example.com", "abc", "abc", "Weak Password"},
        {"Franek", "", "turtle-pass", "turtle-pass", "Missing Email"},
        {"Franek", "c@example.com", "", "", "Missing Password"},
        {"Franek", "no-at-sign", "turtle-pass", "turtle-pass", "Register Failed!"},
        // The service takes no '/' in a display name: the account exists but has no nickname.
        {"a/b", "d@example.com", "turtle-pass", "turtle-pass", "Username Set Failed!"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        RegisterForm(row.nickname, row.email, row.password, row.again);
        ASSERT_TRUE(Settled());
        EXPECT_EQ(Shown("WarningRegister"), row.message);
        Click("CloseForm");
    }
    // The taken nickname never reached the account service: that e-mail has no account.
    Services().Auth().SignOut();
    // Uses the same password as the row with the taken nickname: had that row made an account,
    // this would sign in instead of reporting an unknown user.
    auto probe = Services().Auth().SignInWithEmailAndPasswordAsync("new@example.com", "turtle-pass");
    ASSERT_TRUE(Until([&] { return probe.IsCompleted(); }));
    EXPECT_EQ(probe.Error().code, engine::ServiceErrorCode::UserNotFound);
}

TEST_F(AccountTest, RegisteringSendsTheCleanedEmailAndMakesTheLocalProgressTheFirstRecord) {
    // The last two numbers are the ones that must come back from the cloud record below: money 321
    // and level 3.
    Save(60, 60, 321, 3);
    StartOnline();
    MakeAccount("first@example.com", "Shelly");
    // Differing only in letter case is another nickname.
    RegisterForm("shelly", "  sh elly@example.com ", "turtle-pass", "turtle-pass");
    ASSERT_TRUE(Settled());
    FirebaseManager* manager = FirebaseManager::Instance();
    EXPECT_EQ(manager->forms->warningRegisterText->text, "");
    EXPECT_TRUE(manager->forms->login.root->ActiveSelf());
    EXPECT_FALSE(manager->forms->registration.root->ActiveSelf());
    ASSERT_TRUE(pet::Account::IsSignedIn());
    auto user = FirebaseManager::CurrentUser();
    // Blanks are dropped at both ends and also inside the address.
    EXPECT_EQ(user->email, "shelly@example.com");
    EXPECT_EQ(user->displayName, "shelly");
    // Cloud writes can still be pending after the form has settled, so the records are read only
    // when none is left for this user.
    ASSERT_TRUE(Until([&] { return !online::FirebaseManager::Writes()->HasPending(user->userId); }));
    EXPECT_EQ(Cloud("nicknames/" + user->userId), "shelly");
    const nlohmann::json record = Cloud("users/" + user->userId + "/userData");
    EXPECT_EQ(record["money"], 321);
    EXPECT_EQ(record["lvl"], 3);
    EXPECT_EQ(record["nickname"], "shelly");
}

TEST_F(AccountTest, TheAccountButtonFollowsSignInAndSignOut) {
    Save(60, 60, 100, 1);
    StartOnline();
    MakeAccount("kept@example.com", "Kept");
    auto* panel = online::LoginPanelUI::Instance();
    ASSERT_NE(panel, nullptr);
    auto* button = Get<engine::Button>("AccountButton");
    auto* image = Get<engine::Image>("AccountButton");

    SignInForm("kept@example.com", "turtle-pass");
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Shown("ConfirmLogin"), "Logged In");
    EXPECT_EQ(Shown("WarningLogin"), "");
    // Signed in only once the record has loaded.
    ASSERT_TRUE(Until([&] { return ButtonLabel() == "sign out"; }));
    EXPECT_EQ(Shown("Nickname"), "Kept");
    EXPECT_EQ(image->color, online::LoginPanelUI::kSignedInColor);
    auto* icon = engine.Find("AccountButton")->Children().front()->GetComponent<engine::Image>();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->color, online::LoginPanelUI::kSignedInColor);
    // Taken while signed in and compared after signing out: the switch must leave the button's
    // scene actions as they were and take away only the one listener added in code.
    const int sceneActions = button->SceneListenerCount();
    EXPECT_EQ(button->ListenerCount(), 1);

    SignOutByTheAccountButton();
    EXPECT_FALSE(pet::Account::IsSignedIn());
    EXPECT_EQ(ButtonLabel(), "login");
    EXPECT_EQ(Shown("Nickname"), "-");
    EXPECT_EQ(image->color, panel->bColor);
    // With no listener left over, the next press runs the scene's own actions and opens the form.
    EXPECT_EQ(button->ListenerCount(), 0);
    EXPECT_EQ(button->SceneListenerCount(), sceneActions);
    // Pressed again, it opens the form and signs nobody out.
    Click("AccountButton");
    EXPECT_TRUE(engine.Find("AccountBackdrop")->ActiveSelf());
    EXPECT_TRUE(engine.Find("LoginSection")->ActiveInHierarchy());
    EXPECT_EQ(store->GetFloat(foundation::SaveKeys::kMoney), 100) << "signing out keeps the local save";
}

TEST_F(AccountTest, AfterRegisteringTheAccountButtonSignsOutAtOnce) {
    Save(60, 60, 100, 1);
    StartOnline();
    RegisterForm("Fresh", "fresh@example.com", "turtle-pass", "turtle-pass");
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(pet::Account::IsSignedIn()) << Shown("WarningRegister");
    // No record is loaded after a registration: nothing later would switch the button.
    EXPECT_EQ(ButtonLabel(), "sign out");
    EXPECT_EQ(Shown("Nickname"), "Fresh");
    EXPECT_EQ(Get<engine::Image>("AccountButton")->color, online::LoginPanelUI::kSignedInColor);
    SignOutByTheAccountButton();
    EXPECT_FALSE(pet::Account::IsSignedIn());
    EXPECT_EQ(ButtonLabel(), "login");
    EXPECT_EQ(Shown("Nickname"), "-");
}

TEST_F(AccountTest, ASlowAnswerShowsTheSpinnerAndTheFormCannotBeSentTwice) {
    Save();
    StartOnline();
    MakeAccount("kept@example.com", "Kept");
    Services().SetFaults({.latencySeconds = 2.0});
    engine::LogCapture log;
    // The wrong password is deliberate: each request that is sent ends in a logged failure, so
    // counting those warnings counts the requests.
    SignInForm("kept@example.com", "wrong-pass");
    Step(3);
    engine::SceneObject* spinner = FirebaseManager::Instance()->forms->spinner.Get();
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->ActiveInHierarchy());
    EXPECT_FALSE(Get<engine::Button>("LoginButton")->interactable);
    // Return in the password field and another press: neither sends a second request.
    Click("PasswordLogin");
    // Called directly, this bypasses the disabled button, so the method itself has to refuse while
    // the first request is waiting.
    FirebaseManager::Instance()->LoginButton();
    Click("LoginButton");
    // Counted from here, so the steps already taken do not help to pass the 20 frames.
    const auto frames = engine::Time::FrameCount();
    ASSERT_TRUE(Settled());
    EXPECT_GT(engine::Time::FrameCount() - frames, 20) << "the game kept running frames while it waited";
    EXPECT_FALSE(spinner->ActiveInHierarchy());
    auto warnings = log.Texts(engine::LogLevel::Warning);
    // Other warnings may appear during the wait; only failed requests are counted.
    std::erase_if(warnings, [](const std::string& w) { return !w.starts_with("Failed to register task"); });
    EXPECT_EQ(warnings.size(), 1u) << testing::PrintToString(warnings);
    EXPECT_EQ(Shown("WarningLogin"), "Wrong Password");
}

TEST_F(AccountTest, TheKeyboardTypesTabsAndSubmitsAndThePasswordShowsAsDots) {
    Save();
    StartOnline();
    MakeAccount("kept@example.com", "Kept");
    auto* keys = engine.GetSubsystem<engine::InputSystem>();
    Click("AccountButton");
    Step();
    auto* email = Get<engine::TextInput>("EmailLogin");
    auto* password = Get<engine::TextInput>("PasswordLogin");
    EXPECT_TRUE(email->Focused()) << "the form opens with its first field ready";
    // One m too many, so that Backspace has to remove exactly the last character.
    keys->QueueText("kept@example.comm");
    Step();
    keys->QueueKey(engine::Key::Backspace);
    Step();
    keys->QueueKey(engine::Key::Tab);
    Step(2);
    EXPECT_EQ(email->text, "kept@example.com");
    ASSERT_TRUE(password->Focused());
    keys->QueueText("turtle-pass");
    Step();
    // Eleven dots, one for each character of turtle-pass.
    EXPECT_EQ(password->DisplayText(), "\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022");
    keys->QueueKey(engine::Key::Return);
    Step();
    // Checked before waiting, while the request is still under way; after settling there would be
    // nothing to see.
    EXPECT_TRUE(Busy()) << "Return sent the form";
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Shown("ConfirmLogin"), "Logged In");
    EXPECT_TRUE(pet::Account::IsSignedIn());
}

TEST_F(AccountTest, TheFormTakesEveryTapBehindItAndClosesWithoutSigningIn) {
    Save();
    StartOnline();
    Click("AccountButton");
    Step();
    // A tap on the middle of the screen, where the turtle and the menu are, lands on the form's backdrop.
    auto* keys = engine.GetSubsystem<engine::InputSystem>();
    // Press and release are queued in separate steps, so the check between them sees the press
    // while it is still held.
    keys->QueuePointerDown({540, 300});
    Step();
    EXPECT_TRUE(engine::Input::PressTakenByUi());
    keys->QueuePointerUp({540, 300});
    Step();
    Click("CloseForm");
    EXPECT_FALSE(FirebaseManager::Instance()->forms->panel->ActiveSelf());
    EXPECT_FALSE(pet::Account::IsSignedIn());
}

}  // namespace
