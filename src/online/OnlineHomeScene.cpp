#include "online/OnlineHomeScene.h"

#include "online/AccountForms.h"
#include "online/AplicationsSettings.h"
#include "online/DatabaseManager.h"
#include "online/FirebaseManager.h"
#include "online/LoginPanelUI.h"
#include "pet/Account.h"
#include "platform/core/Engine.h"
#include "platform/resources/Resources.h"
#include "platform/ui/UiBuild.h"

namespace online {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;
namespace ui = engine::ui;

namespace {

const Color kInk{0.36f, 0.23f, 0.18f, 1};
const Color kFailure{0.85f, 0.12f, 0.10f, 1};
const Color kSuccess{0.10f, 0.55f, 0.20f, 1};

engine::SpritePtr Art(const char* path) { return engine::Resources::LoadSpriteOrPlaceholder(path); }

engine::TextInput* Field(SceneObject& parent, const char* name, float y, const char* hintKey, bool password = false) {
    auto* input = ui::MakeTextInput(parent, name, {0, y}, {780, 120}, "", password).GetComponent<engine::TextInput>();
    // Localize would key the typed text (the field's child "Text"); the hint is the placeholder.
    if (engine::Text* p = input->placeholder.Get()) p->SetKey(hintKey);
    // A filled form still says which field is the e-mail and which the password.
    input->floatingLabel = true;
    return input;
}

engine::Button* Action(SceneObject& parent, const char* name, Vector2 at, Vector2 size, const char* labelKey,
                       const char* art, std::function<void()> fn) {
    SceneObject& o = ui::MakeButton(parent, name, at, size, "", Art(art));
    // The close buttons pass an empty key and so stay without a label; Localize is called only for
    // a real key.
    if (*labelKey) ui::Localize(o, labelKey);
    auto* b = o.GetComponent<engine::Button>();
    b->AddSceneListener(std::move(fn));
    return b;
}

engine::Text* Message(SceneObject& parent, const char* name, float y, Color color) {
    auto* t = ui::MakeText(parent, name, {0, y}, {820, 110}, "", 42, color).GetComponent<engine::Text>();
    return t;
}

// The dialog art's title band, its outline included: the top 124 of its 700 units, stretched with
// the dialog. The forms' fields and buttons stay below it.
float TitleBandHeight(float dialogHeight) { return dialogHeight * 124.0f / 700.0f; }

SceneObject& Dialog(SceneObject& parent, const char* name, float height, const char* titleKey, AccountForms& forms) {
    SceneObject& d = ui::MakeImage(parent, name, {0, 60}, {960, height}, Art("UI/dialog"));
    const float band = TitleBandHeight(height);
    ui::MakeRect(d, "TitleBand", {0, height / 2 - band / 2}, {960, band});
    ui::Localize(ui::MakeText(d, "Title", {0, height / 2 - 120}, {760, 100}, "", 64, kInk), titleKey);
    engine::Ref<AccountForms> f(&forms);
    Action(d, "CloseForm", {400, height / 2 - 70}, {130, 130}, "", "UI/close", [f] {
        if (AccountForms* a = f.Get()) a->Close();
    });
    return d;
}

}  // namespace

OnlineHome BuildHomeOnline(engine::Engine& engine, const HomeRooms& rooms) {
    auto* db = engine.CreateObject("DatabaseManager").AddComponent<DatabaseManager>();
    db->readRooms = rooms.read;
    db->repaintRoom = rooms.repaintRoom;
    auto* settings = engine.CreateObject("AplicationsSettings").AddComponent<AplicationsSettings>();
    auto* manager = engine.CreateObject("FirebaseManager").AddComponent<FirebaseManager>();
    // The forms' buttons call the manager that lives on, not this scene's copy of it.
    auto call = [](void (FirebaseManager::*op)()) {
        return [op] {
            if (FirebaseManager* first = FirebaseManager::Instance()) (first->*op)();
        };
    };

    // --- the account button, under the paint roller on the right-hand wall. Its canvas lies under
    // the home canvas, so the room colour panel and the picture chooser cover it when they open.
    SceneObject& buttons = ui::MakeCanvas(engine, "AccountCanvas", 0);
    // The picture first and the text after it: signing in tints the button and its first child.
    const Color signedOut{0.30f, 0.62f, 0.95f, 1};
    SceneObject& account = ui::MakeImage(buttons, "AccountButton", {420, 130}, {150, 150}, Art("UI/buttonTint"), signedOut);
    account.AddComponent<engine::Button>();
    ui::MakeImage(account, "Icon", {0, 0}, {100, 100}, Art("UI/account"), signedOut);
    // Under the button, on the wall, where it reads in either colour.
    ui::Localize(ui::MakeText(account, "Label", {-20, -100}, {240, 48}, "", 38, kInk), "online.account.login");
    auto* panelUI = engine.CreateObject("LoginPanelUI").AddComponent<LoginPanelUI>();
    panelUI->b = &account;
    panelUI->bColor = signedOut;
    // Centred under the button's label, so it reads as the account's name and never runs off the wall's edge.
    panelUI->nickname = ui::MakeText(buttons, "Nickname", {400, -25}, {280, 50}, "-", 38, kInk).GetComponent<engine::Text>();
    panelUI->nickname->SetEnabled(false);  // signed out until the account's record has loaded

    // --- the forms, over a backdrop that takes every tap behind them
    SceneObject& canvas = ui::MakeCanvas(engine, "AccountFormsCanvas", 20);
    SceneObject& backdrop = ui::MakeImage(canvas, "AccountBackdrop", {0, 0}, {1080, 1920}, nullptr, Color{0, 0, 0, 0.55f});
    backdrop.GetComponent<engine::UiRect>()->Stretch(0, 0, 0, 0);
    backdrop.AddComponent<engine::Button>();
    auto* forms = canvas.AddComponent<AccountForms>();
    forms->panel = &backdrop;
    engine::Ref<AccountForms> f(forms);

    SceneObject& login = Dialog(backdrop, "LoginSection", 1200, "online.signin.title", *forms);
    forms->emailLoginField = Field(login, "EmailLogin", 320, "online.field.email");
    forms->passwordLoginField = Field(login, "PasswordLogin", 170, "online.field.password", true);
    forms->login.submit = Action(login, "LoginButton", {0, 10}, {560, 140}, "online.signin.submit", "UI/buttonGreen",
                                 call(&FirebaseManager::LoginButton));
    Action(login, "ToRegister", {0, -150}, {640, 120}, "online.signin.toregister", "UI/buttonTint", [f] {
        if (AccountForms* a = f.Get()) a->ShowRegister();
    });
    forms->warningLoginText = Message(login, "WarningLogin", -290, kFailure);
    forms->confirmLoginText = Message(login, "ConfirmLogin", -400, kSuccess);
    forms->login.root = &login;
    forms->login.fields = {forms->emailLoginField, forms->passwordLoginField};

    SceneObject& reg = Dialog(backdrop, "RegisterSection", 1560, "online.register.title", *forms);
    forms->usernameRegisterField = Field(reg, "UsernameRegister", 420, "online.field.nickname");
    forms->emailRegisterField = Field(reg, "EmailRegister", 270, "online.field.email");
    forms->passwordRegisterField = Field(reg, "PasswordRegister", 120, "online.field.password", true);
    forms->passwordRegisterVerifyField = Field(reg, "PasswordRegisterVerify", -30, "online.field.passwordagain", true);
    forms->registration.submit = Action(reg, "RegisterButton", {0, -190}, {560, 140}, "online.register.submit", "UI/buttonGreen",
                                        call(&FirebaseManager::RegisterButton));
    Action(reg, "ToLogin", {0, -350}, {640, 120}, "online.register.tosignin", "UI/buttonTint", [f] {
        if (AccountForms* a = f.Get()) a->ShowLogin();
    });
    forms->warningRegisterText = Message(reg, "WarningRegister", -500, kFailure);
    forms->registration.root = &reg;
    forms->registration.fields = {forms->usernameRegisterField, forms->emailRegisterField,
                                  forms->passwordRegisterField, forms->passwordRegisterVerifyField};

    SceneObject& nick = Dialog(backdrop, "NicknameSection", 1000, "online.nickname.title", *forms);
    forms->nicknameField = Field(nick, "NicknameField", 200, "online.field.nickname");
    forms->nickname.submit = Action(nick, "NicknameButton", {0, 30}, {560, 140}, "online.nickname.submit", "UI/buttonGreen",
                                    call(&FirebaseManager::NicknameButton));
    forms->warningNicknameText = Message(nick, "WarningNickname", -120, kFailure);
    ui::Localize(ui::MakeText(nick, "NicknameHint", {0, -260}, {820, 110}, "", 40, kInk), "online.nickname.hint");
    forms->nickname.root = &nick;
    forms->nickname.fields = {forms->nicknameField};

    SceneObject& spinner = ui::MakeImage(backdrop, "Spinner", {0, -740}, {140, 140}, Art("UI/restart"));
    spinner.SetActive(false);
    forms->spinner = &spinner;

    manager->forms = forms;
    reg.SetActive(false);
    nick.SetActive(false);
    backdrop.SetActive(false);

    account.GetComponent<engine::Button>()->AddSceneListener([f] {
        // Signed in, the button's own action signs out; the forms are for signing in.
        if (pet::Account::IsSignedIn()) return;
        if (AccountForms* a = f.Get()) a->Open();
    });

    // --- the update panel
    SceneObject& updateCanvas = ui::MakeCanvas(engine, "UpdateCanvas", 21);
    SceneObject& update = ui::MakeImage(updateCanvas, "UpdatePanel", {0, 60}, {900, 760}, Art("UI/dialog"));
    ui::Localize(ui::MakeText(update, "Title", {0, 230}, {760, 100}, "", 64, kInk), "online.update.title");
    ui::Localize(ui::MakeText(update, "Body", {0, 80}, {760, 160}, "", 44, kInk), "online.update.body");
    engine::Ref<AplicationsSettings> s(settings);
    Action(update, "UpdateButton", {0, -150}, {520, 140}, "online.update.submit", "UI/buttonGreen", [s] {
        if (AplicationsSettings* a = s.Get()) a->OpenAppPage();
    });
    engine::Ref<SceneObject> u(&update);
    Action(update, "Close", {370, 300}, {130, 130}, "", "UI/close", [u] {
        if (SceneObject* p = u.Get()) p->SetActive(false);
    });
    update.SetActive(false);
    settings->updatePanel = &update;
    return {panelUI, forms, settings};
}

}  // namespace online
