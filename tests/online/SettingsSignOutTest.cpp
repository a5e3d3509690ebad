// Signing out from the settings panel, over the embedded cloud: offered only to a signed-in
// player, it signs out exactly as the account button does.
#include "OnlineFixture.h"

#include "home/SettingsPanel.h"

using online::FirebaseManager;

namespace {

struct SettingsSignOutTest : OnlineFixture {
    engine::SceneObject* SignOutButton() {
        // Searched afresh on each call, down from the canvas through the shade; the result is null
        // if either the shade or the button is not found.
        engine::SceneObject* shade = Descendant(*engine.Find("SettingsCanvas"), "SettingsShade");
        return shade ? Descendant(*shade, "SignOutButton") : nullptr;
    }
};

TEST_F(SettingsSignOutTest, OfferedToASignedInPlayerItSignsOutAsTheAccountButtonDoes) {
    Save(60, 60, 100, 1);
    StartOnline();
    MakeAccount("panel@example.com", "Panel");
    // Stops the test here if the button is not found, since the lines below dereference it.
    ASSERT_NE(SignOutButton(), nullptr);
    Click("SettingsButton");
    // Checked with the panel open, because a button under a closed panel could be inactive for
    // that reason alone.
    EXPECT_FALSE(SignOutButton()->ActiveInHierarchy()) << "nobody is signed in";
    Click("SettingsClose");

    SignInForm("panel@example.com", "turtle-pass");
    ASSERT_TRUE(Settled());
    Click("CloseForm");
    // The account button's label is awaited so that the panel is opened only once the sign-in has
    // reached the home scene.
    ASSERT_TRUE(Until([&] { return ButtonLabel() == "sign out"; }));
    Click("SettingsButton");
    ASSERT_TRUE(SignOutButton()->ActiveInHierarchy());
    EXPECT_EQ(SignOutButton()->FindChild("Text")->GetComponent<engine::Text>()->text, "Sign out");

    Click("SignOutButton");
    EXPECT_FALSE(FirebaseManager::SignedIn());
    EXPECT_EQ(Uid(), "");
    // The panel is still open at this point, so the button goes away without the panel being
    // closed and reopened.
    EXPECT_FALSE(SignOutButton()->ActiveInHierarchy());
    EXPECT_EQ(ButtonLabel(), "login") << "the account button shows it at once";
    EXPECT_EQ(Shown("Nickname"), "-");
    EXPECT_EQ(Get<engine::Button>("AccountButton")->ListenerCount(), 0) << "its own sign-out is gone with it";
    EXPECT_EQ(store->GetFloat(foundation::SaveKeys::kMoney), 100) << "signing out keeps the local save";

    Click("SettingsClose");
    Click("AccountButton");
    EXPECT_TRUE(engine.Find("AccountBackdrop")->ActiveSelf()) << "the account button opens the form again";
}

}  // namespace
