// Signing out from the settings panel, over the embedded cloud: offered only to a signed-in
// player, it signs out exactly as the account button does, and both ask first.
#include "OnlineFixture.h"

#include "home/SettingsPanel.h"
#include "support/PressBack.h"

using online::FirebaseManager;

namespace {

struct SettingsSignOutTest : OnlineFixture {
    engine::SceneObject* SignOutButton() {
        // The button is looked for under the settings shade, and a missing shade gives null like a
        // missing button.
        engine::SceneObject* shade = Descendant(*engine.Find("SettingsCanvas"), "SettingsShade");
        return shade ? Descendant(*shade, "SignOutButton") : nullptr;
    }
    // Both lookups are used unchecked, so the home scene must have been started before this is
    // called.
    bool Asking() { return Descendant(*engine.Find("SettingsCanvas"), "SignOutShade")->ActiveSelf(); }
    void PressBack() { testsupport::PressBack(engine); }
    void SignedInAs(const char* email) {
        MakeAccount(email, "Asked");
        SignInForm(email, "turtle-pass");
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(Settled());
        Click("CloseForm");
        // The account button's label may follow the sign-in a little later, so it is waited for.
        ASSERT_TRUE(Until([&] { return ButtonLabel() == "sign out"; }));
    }
};

// Nothing signs out but the question's yes: not its no, not the back key, from either button.
TEST_F(SettingsSignOutTest, BothButtonsAskOnceAndOnlyTheYesSignsOut) {
    Save(60, 60, 100, 1);
    StartOnline();
    SignedInAs("asked@example.com");

    Click("SettingsButton");
    Click("SignOutButton");
    EXPECT_TRUE(Asking());
    EXPECT_EQ(Shown("SignOutQuestion"), "Sign out?");
    EXPECT_TRUE(pet::Account::IsSignedIn()) << "a press only asks";
    Click("SignOutNo");
    EXPECT_FALSE(Asking());
    EXPECT_TRUE(pet::Account::IsSignedIn());
    EXPECT_TRUE(Descendant(*engine.Find("SettingsCanvas"), "SettingsShade")->ActiveSelf()) << "the settings stay open";

    Click("SignOutButton");
    PressBack();
    EXPECT_FALSE(Asking()) << "the back key answers no";
    EXPECT_TRUE(pet::Account::IsSignedIn());
    EXPECT_TRUE(Descendant(*engine.Find("SettingsCanvas"), "SettingsShade")->ActiveSelf()) << "one panel a key";
    // With the settings closed, the next question can only have come from the account button.
    Click("SettingsClose");

    Click("AccountButton");
    EXPECT_TRUE(Asking()) << "the account button asks the same";
    EXPECT_TRUE(pet::Account::IsSignedIn());
    // The form may not exist yet or may exist but be hidden; either counts as not open.
    const engine::SceneObject* form = engine.Find("AccountBackdrop");
    EXPECT_TRUE(!form || !form->ActiveSelf()) << "and opens no form";
    Click("SignOutYes");
    EXPECT_FALSE(Asking());
    EXPECT_FALSE(pet::Account::IsSignedIn());
    EXPECT_EQ(ButtonLabel(), "login");
}

TEST_F(SettingsSignOutTest, OfferedToASignedInPlayerItSignsOutAsTheAccountButtonDoes) {
    Save(60, 60, 100, 1);
    StartOnline();
    MakeAccount("panel@example.com", "Panel");
    // The button exists even while hidden, and the lines below use it without a further check.
    ASSERT_NE(SignOutButton(), nullptr);
    Click("SettingsButton");
    // Checked with the panel open, since inside a closed panel the button would be inactive in any
    // case. It also shows that making an account does not sign in.
    EXPECT_FALSE(SignOutButton()->ActiveInHierarchy()) << "nobody is signed in";
    Click("SettingsClose");

    SignInForm("panel@example.com", "turtle-pass");
    ASSERT_TRUE(Settled());
    Click("CloseForm");
    ASSERT_TRUE(Until([&] { return ButtonLabel() == "sign out"; }));
    Click("SettingsButton");
    ASSERT_TRUE(SignOutButton()->ActiveInHierarchy());
    EXPECT_EQ(SignOutButton()->FindChild("Text")->GetComponent<engine::Text>()->text, "Sign out");

    Click("SignOutButton");
    Click("SignOutYes");
    EXPECT_FALSE(pet::Account::IsSignedIn());
    EXPECT_EQ(Uid(), "");
    // The settings are still open here, so the button is hidden by the sign-out and not by its
    // panel closing.
    EXPECT_FALSE(SignOutButton()->ActiveInHierarchy());
    // Read without waiting, unlike after the sign-in above, so the label has to change within the
    // click itself.
    EXPECT_EQ(ButtonLabel(), "login") << "the account button shows it at once";
    EXPECT_EQ(Shown("Nickname"), "-");
    EXPECT_EQ(Get<engine::Button>("AccountButton")->ListenerCount(), 0) << "its own sign-out is gone with it";
    EXPECT_EQ(store->GetFloat(foundation::SaveKeys::kMoney), 100) << "signing out keeps the local save";

    Click("SettingsClose");
    Click("AccountButton");
    EXPECT_TRUE(engine.Find("AccountBackdrop")->ActiveSelf()) << "the account button opens the form again";
}

}  // namespace
