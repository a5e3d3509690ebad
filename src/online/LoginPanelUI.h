#pragma once

#include "foundation/StaticInstance.h"
#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <functional>

namespace online {

// The home scene's account button: "login" in `bColor` while signed out, red "sign out" with
// the nickname beside it once the player's cloud record has loaded.
class LoginPanelUI : public foundation::StaticInstance<LoginPanelUI> {
public:
    // --- scene data
    engine::Ref<engine::SceneObject> b;
    engine::Color bColor = engine::Color::White();
    engine::Ref<engine::Text> nickname;
    // Asks before signing out, when the program plugs a question in; without one the button
    // signs out at once.
    std::function<void()> askSignOut;

    void LogIn();
    void SignOut();

    static constexpr engine::Color kSignedInColor{1.0f, 0.0f, 0.0f, 1.0f};

private:
    void Paint(const engine::Color& color, const char* labelKey);
    // LogIn runs after every load of the record; one sign-out action is enough.
    bool signOutAdded_ = false;
};

}  // namespace online
