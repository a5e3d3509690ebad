#pragma once

#include "HomeFixture.h"
#include "OnlineWiring.h"
#include "cloud/CloudService.h"
#include "cloud/Store.h"
#include "online/AccountForms.h"
#include "online/AplicationsSettings.h"
#include "online/DatabaseManager.h"
#include "online/FirebaseManager.h"
#include "online/LoginPanelUI.h"
#include "online/OnlineAccount.h"
#include "online/OnlineHomeScene.h"
#include "platform/core/Time.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/services/CloudServices.h"
#include "platform/ui/TextInput.h"

#include <chrono>
#include <thread>

// The home scene as the program loads it, online pieces included, over the embedded cloud in a
// folder of the test's own (kept apart from the save, so a test can wipe one and keep the other).
struct OnlineFixture : HomeFixture {
    OnlineFixture() {
        engine::MainThreadQueue::Clear();
        InstallOnlineHome();
        online::InstallAccount();
        std::filesystem::remove_all(cloudDir);
        StartServices();
    }
    ~OnlineFixture() override {
        engine::SetDefaultCloudServices(nullptr);
        engine::MainThreadQueue::Clear();
        std::filesystem::remove_all(cloudDir);
    }
    void StartServices() { engine::SetDefaultCloudServices(engine::MakeCloudServices("", cloudDir)); }
    engine::CloudServices& Services() { return *engine::DefaultCloudServices(); }

    // Frames until `done` holds, bounded in wall-clock time (password hashing is slow under the
    // sanitizers). True when it held.
    template <class F>
    bool Until(F done, double seconds = 20.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    // Started, with the services' start-up check answered.
    void StartOnline() {
        Start();
        ASSERT_TRUE(Until([] {
            auto* m = online::FirebaseManager::Instance();
            return m && m->auth;
        }));
    }
    template <class T>
    T* Get(const std::string& name) {
        engine::SceneObject* o = engine.Find(name);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // Types into a field as a player does: a click on it, then the keys.
    void Type(const std::string& field, const std::string& text) {
        Click(field);
        auto* input = Get<engine::TextInput>(field);
        ASSERT_NE(input, nullptr) << field;
        input->text.clear();
        input->SetCaret(0);
        input->Insert(text);
    }
    std::string Shown(const std::string& textName) {
        auto* t = Get<engine::Text>(textName);
        return t ? t->text : "<no " + textName + ">";
    }
    // What the account button says ("login" or "sign out").
    std::string ButtonLabel() {
        engine::SceneObject* b = engine.Find("AccountButton");
        auto* t = b ? b->GetComponentInChildren<engine::Text>(true) : nullptr;
        return t ? t->text : "<no account button>";
    }
    bool Busy() {
        auto* f = online::FirebaseManager::Instance()->forms.Get();
        return f && f->Busy();
    }
    // The forms' request answered: the spinner gone.
    bool Settled() { return Until([&] { return !Busy(); }); }

    void SignInForm(const std::string& email, const std::string& password) {
        Click("AccountButton");
        Type("EmailLogin", email);
        Type("PasswordLogin", password);
        Click("LoginButton");
    }
    void RegisterForm(const std::string& nickname, const std::string& email, const std::string& password,
                      const std::string& again) {
        Click("AccountButton");
        Click("ToRegister");
        Type("UsernameRegister", nickname);
        Type("EmailRegister", email);
        Type("PasswordRegister", password);
        Type("PasswordRegisterVerify", again);
        Click("RegisterButton");
    }
    // An account made straight through the services, then signed out; `records` then puts its
    // cloud records, as another device of the player would have.
    std::string MakeAccount(const std::string& email, const std::string& nickname,
                            const std::function<void(const std::string& uid)>& records = {}) {
        auto created = Services().Auth().CreateUserWithEmailAndPasswordAsync(email, "turtle-pass");
        EXPECT_TRUE(Until([&] { return created.IsCompleted(); }));
        EXPECT_TRUE(created.IsCompletedSuccessfully());
        auto named = Services().Auth().UpdateUserProfileAsync(nickname);
        EXPECT_TRUE(Until([&] { return named.IsCompleted(); }));
        const std::string uid = created.Result().userId;
        auto claim = Services().Database().SetValueAsync("nicknames/" + uid, nickname);
        EXPECT_TRUE(Until([&] { return claim.IsCompleted(); }));
        // The game saw this user signed in meanwhile and may have sent its local record: let it
        // arrive before the other device's records are put over it.
        EXPECT_TRUE(Until([&] { return !online::FirebaseManager::Writes()->HasPending(uid); }));
        Services().Auth().SignOut();
        if (records) records(uid);
        return uid;
    }
    // Writes as the signed-in player.
    void Put(const std::string& path, nlohmann::json value) {
        auto w = Services().Database().SetValueAsync(path, std::move(value));
        ASSERT_TRUE(Until([&] { return w.IsCompleted(); }));
        ASSERT_TRUE(w.IsCompletedSuccessfully()) << w.Error().message;
    }
    // Writes past the access rules, as the server's operator can: a record this game would not write.
    void Operator(const std::string& path, const nlohmann::json& value) {
        cloud::CloudService op(cloud::OpenSqliteStore((cloudDir / "cloud.db").string()));
        auto r = op.Set(cloud::Caller::Operator(), path, value);
        ASSERT_TRUE(r.ok());
    }
    // Reads as whoever is signed in.
    nlohmann::json Cloud(const std::string& path) {
        auto read = Services().Database().GetValueAsync(path);
        EXPECT_TRUE(Until([&] { return read.IsCompleted(); }));
        return read.IsCompletedSuccessfully() ? read.Result().Value() : nlohmann::json("<failed>");
    }
    std::string Uid() { return Services().Auth().CurrentUser() ? Services().Auth().CurrentUser()->userId : ""; }

    std::filesystem::path cloudDir = std::filesystem::path(dir.string() + "-cloud");
};
