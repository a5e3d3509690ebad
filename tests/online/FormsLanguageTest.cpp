// The account forms, the account button and the update panel in Polish, switched while they show.
#include "OnlineFixture.h"

#include "minigames/jumpup/JumpUpScene.h"
#include "minigames/runs/MinigamesManager.h"
#include "platform/resources/Strings.h"

namespace {

using engine::SceneObject;
using engine::Strings;
using online::FirebaseManager;

// Each test builds its accounts straight through the services, brings the screen to a known state,
// then calls Strings::SetLanguage and reads text from the live scene. The helpers reach objects by
// pointer and child name, so hidden forms can be checked along with the open one.
struct FormsLanguageTest : OnlineFixture {
    // The tests around this one start in English.
    ~FormsLanguageTest() override { Strings::SetLanguage("en"); }

    // A direct child, found whether or not its form is showing (FindChild sees only active ones).
    static SceneObject* ChildOf(const SceneObject* o, const std::string& name) {
        // Null passes through: a form that was not found gives a null child, which TextOf then
        // reports as "<no object>".
        if (!o) return nullptr;
        for (SceneObject* c : o->Children())
            if (c->name == name) return c;
        return nullptr;
    }
    // The text an object shows itself (child "") or through a child such as a button's "Text".
    static std::string TextOf(const SceneObject* o, const std::string& child) {
        // A failed lookup comes back as a marker string, so the comparison prints what was absent
        // and the loop goes on to the other rows.
        if (!o) return "<no object>";
        const SceneObject* holder = child.empty() ? o : ChildOf(o, child);
        const auto* t = holder ? holder->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "<no text in " + o->name + "/" + child + ">";
    }

    // Counts only warnings held by the given capture, so the capture has to exist before the
    // language is switched.
    static long Missing(const engine::LogCapture& log) {
        long n = 0;
        for (const std::string& line : log.Texts(engine::LogLevel::Warning))
            if (line.find("is missing in pl") != std::string::npos) ++n;
        return n;
    }
};

TEST_F(FormsLanguageTest, EveryPartOfTheFormsChangesLanguageAtOnceAndBack) {
    engine::LogCapture log;
    Save();
    StartOnline();
    MakeAccount("kept@example.com", "Kept");
    // MakeAccount gives every account the password "turtle-pass", so this attempt fails and leaves
    // the login form open with its warning filled.
    SignInForm("kept@example.com", "wrong-pass");
    ASSERT_TRUE(Settled());

    FirebaseManager* m = FirebaseManager::Instance();
    SceneObject* update = online::AplicationsSettings::Instance()->updatePanel.Get();
    struct Row {
        SceneObject* object;
        const char* child;
        const char* english;
        const char* polish;
    };
    // The objects are looked up once and read in both languages, so a switch has to change the
    // texts already in the scene. The e-mail placeholder reads the same in both and cannot show a
    // switch by itself.
    const Row rows[] = {
        {m->forms->login.root.Get(), "Title", "Sign in", "Logowanie"},
        {engine.Find("EmailLogin"), "Placeholder", "e-mail", "e-mail"},
        {engine.Find("PasswordLogin"), "Placeholder", "password", "hasło"},
        {engine.Find("LoginButton"), "Text", "Log in", "Zaloguj"},
        {engine.Find("ToRegister"), "Text", "No account? Register", "Załóż nowe konto"},
        // Set by the sign-in that failed, before the switch.
        {engine.Find("WarningLogin"), "", "Wrong Password", "Błędne hasło"},
        {engine.Find("AccountButton"), "Label", "login", "zaloguj"},
        {m->forms->registration.root.Get(), "Title", "Register", "Rejestracja"},
        {ChildOf(m->forms->registration.root.Get(), "PasswordRegisterVerify"), "Placeholder", "password again", "powtórz hasło"},
        {ChildOf(m->forms->registration.root.Get(), "ToLogin"), "Text", "Back to sign in", "Wróć do logowania"},
        {m->forms->nickname.root.Get(), "Title", "Choose a nickname", "Wybierz nick"},
        {m->forms->nickname.root.Get(), "NicknameHint", "Rankings list you by nickname", "W rankingach widać Twój nick"},
        {update, "Title", "New version", "Nowa wersja"},
        {ChildOf(update, "UpdateButton"), "Text", "Update", "Aktualizuj"},
    };
    for (const Row& row : rows) EXPECT_EQ(TextOf(row.object, row.child), row.english);

    // No frame is stepped between the switch and the reads: the texts must be Polish by the time
    // SetLanguage returns.
    Strings::SetLanguage("pl");
    for (const Row& row : rows) EXPECT_EQ(TextOf(row.object, row.child), row.polish) << row.english;

    // A message set while in Polish is Polish, and the signed-in button follows too.
    Type("PasswordLogin", "turtle-pass");
    // Only the password was typed again, so the e-mail left from the failed attempt must still be
    // in its field.
    Click("LoginButton");
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Shown("ConfirmLogin"), "Zalogowano");
    EXPECT_EQ(Shown("WarningLogin"), "");
    // Settled waits for the forms' request alone; the button's label may follow some frames later.
    ASSERT_TRUE(Until([&] { return ButtonLabel() == "wyloguj"; }));
    EXPECT_EQ(Shown("Nickname"), "Kept") << "a nickname is the player's own";

    Strings::SetLanguage("en");
    EXPECT_EQ(Shown("ConfirmLogin"), "Logged In");
    EXPECT_EQ(ButtonLabel(), "sign out");
    EXPECT_EQ(TextOf(m->forms->login.root.Get(), "Title"), "Sign in");
    EXPECT_EQ(Missing(log), 0);
}

TEST_F(FormsLanguageTest, RegistrationMessagesShowInPolish) {
    engine::LogCapture log;
    Save();
    StartOnline();
    MakeAccount("taken@example.com", "Shelly");
    Strings::SetLanguage("pl");
    struct Row {
        const char* nickname;
        const char* email;
        const char* again;
        const char* message;
    };
    // Each row breaks one rule and keeps the others: "different" is checked against the fixed
    // "turtle-pass", "Shelly" comes with an unused e-mail, and the taken e-mail with a free
    // nickname. No row should create an account, so none affects the next.
    const Row rows[] = {
        {"   ", "a@example.com", "turtle-pass", "Podaj nick"},
        {"Franek", "a@example.com", "different", "Hasła się nie zgadzają!"},
        {"Shelly", "new@example.com", "turtle-pass", "Ten nick jest już zajęty"},
        {"Franek", "taken@example.com", "turtle-pass", "Ten e-mail jest już zajęty"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        RegisterForm(row.nickname, row.email, "turtle-pass", row.again);
        ASSERT_TRUE(Settled());
        EXPECT_EQ(Shown("WarningRegister"), row.message);
        // RegisterForm starts from the account button, so the form is closed before the next row
        // opens it again.
        Click("CloseForm");
    }
    EXPECT_EQ(Missing(log), 0);
}

// The climber's rankings read from the cloud, as the game loads that scene: the signed-in
// player's row is marked in the language chosen, and the others are names and scores alone.
TEST_F(FormsLanguageTest, TheOwnRankingRowIsMarkedInTheLanguageChosen) {
    engine.RegisterScene(3, "JumpUp", BuildJumpUpScene);
    Save();
    StartOnline();
    // The lower score is created first, so the expected order, 50 before 30, cannot come from the
    // order of creation.
    const std::pair<const char*, int> players[] = {{"Kept", 30}, {"Other", 50}};
    // The score is written once the account is signed out, with the operator's rights, under the
    // nickname and not the uid: scoreboards/JumpUp/Kept becomes 30.
    for (const auto& [name, score] : players)
        MakeAccount(std::string(name) + "@example.com", name,
                    [&](const std::string&) { Operator("scoreboards/JumpUp/" + std::string(name), score); });
    SignInForm("Kept@example.com", "turtle-pass");
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(Until([&] { return ButtonLabel() == "sign out"; }));

    engine.LoadScene(3);
    Step(2);
    MinigamesManager* runs = MinigamesManager::Instance();
    ASSERT_NE(runs, nullptr);
    runs->LoadGlobalRanking();
    // Reads the list afresh on every call and skips removed rows, which can still be among the
    // children.
    auto rows = [&] {
        std::vector<std::string> out;
        for (SceneObject* row : runs->gridTransform->Children())
            if (!row->IsRemoved())
                if (auto* t = row->GetComponentInChildren<engine::Text>(true)) out.push_back(t->text);
        return out;
    };
    // The ranking arrives from the cloud over later frames, so the rows are awaited before their
    // text is compared.
    ASSERT_TRUE(Until([&] { return rows().size() == 2; }));
    EXPECT_EQ(rows(), (std::vector<std::string>{"Other: 50", "> Kept: 30 (you)"}));
    Strings::SetLanguage("pl");
    // Neither a frame nor a new load comes between: the marker alone turns from "(you)" to "(ty)",
    // with order and scores kept.
    EXPECT_EQ(rows(), (std::vector<std::string>{"Other: 50", "> Kept: 30 (ty)"}));
}

}  // namespace
