#include "OnlineWiring.h"

#include "home/HomeContent.h"
#include "home/HomeScene.h"
#include "home/PanelBackKey.h"
#include "home/RoomManager.h"
#include "home/SettingsPanel.h"
#include "minigames/runs/MinigamesManager.h"
#include "online/AccountForms.h"
#include "online/AplicationsSettings.h"
#include "online/DatabaseManager.h"
#include "online/FirebaseManager.h"
#include "online/LoginPanelUI.h"
#include "online/OnlineHomeScene.h"
#include "platform/core/Engine.h"

namespace {

class RunsCloud final : public MinigamesManager::Cloud {
public:
    bool SignedIn() const override { return online::FirebaseManager::SignedIn(); }
    std::string Nickname() const override {
        auto u = online::FirebaseManager::CurrentUser();
        return u ? u->displayName : std::string();
    }
    void ReadEntry(const std::string& board, std::function<void(const std::string*)> done) override {
        online::ReadLastScore(board, std::move(done));
    }
    void ReadTopTen(const std::string& board,
                    std::function<void(const std::vector<std::pair<std::string, double>>&)> done) override {
        online::ReadTopTen(board, std::move(done));
    }
    void UpdateLeaderboard(const std::string& board, float value) override {
        online::DatabaseManager::UpdateLeaderboard(board, value);
    }
    void WriteMoney(float value) override { online::DatabaseManager::WriteMoney(value); }
};

}  // namespace

void InstallOnlineHome() {
    SetHomeContentBuilder([](engine::Engine& engine, const HomeFirstScreen& screen) {
        BuildHomeContent(engine, screen);
        online::HomeRooms rooms;
        // The scene is still being built, so its objects are not live for the lookups yet.
        for (const auto& object : engine.Objects())
            if (const home::RoomManager* r = object->GetComponent<home::RoomManager>(); r && !object->IsRemoved()) {
                rooms.maxRoomID = r->maxRoomID;
                rooms.roomParts.assign(r->roomParts.begin(), r->roomParts.end());
            }
        rooms.repaintRoom = [] {
            if (home::RoomManager* r = home::RoomManager::Instance()) r->LoadRoomOutlook(r->roomID);
        };
        online::BuildHomeOnline(engine, rooms);
        // The forms and the update panel answer the back key like the home scene's own panels.
        if (home::PanelBackKey* back = screen.panels)
            for (const auto& object : engine.Objects()) {
                if (object->IsRemoved()) continue;
                if (auto* forms = object->GetComponent<online::AccountForms>())
                    if (engine::SceneObject* panel = forms->panel.Get()) {
                        engine::Ref<online::AccountForms> f = forms;
                        back->Add(*panel, [f] {
                            if (online::AccountForms* a = f.Get()) a->Close();
                        });
                    }
                if (auto* settings = object->GetComponent<online::AplicationsSettings>())
                    if (engine::SceneObject* update = settings->updatePanel.Get()) {
                        engine::Ref<engine::SceneObject> u = update;
                        back->Add(*update, [u] {
                            if (engine::SceneObject* p = u.Get()) p->SetActive(false);
                        });
                    }
            }
        // The settings panel signs out the way the account button does, which repaints the button.
        for (const auto& object : engine.Objects())
            if (home::SettingsPanel* s = object->GetComponent<home::SettingsPanel>(); s && !object->IsRemoved()) {
                s->signedIn = [] { return online::FirebaseManager::SignedIn(); };
                s->signOut = [] {
                    if (online::LoginPanelUI* account = online::LoginPanelUI::Instance()) account->SignOut();
                };
                // The account button asks the same question before it signs out.
                engine::Ref<home::SettingsPanel> asks = s;
                for (const auto& other : engine.Objects())
                    if (auto* account = other->GetComponent<online::LoginPanelUI>(); account && !other->IsRemoved())
                        account->askSignOut = [asks] {
                            if (home::SettingsPanel* settings = asks.Get()) settings->AskSignOut();
                        };
            }
    });
}

void InstallOnlineSeams() {
    static RunsCloud runs;
    MinigamesManager::cloud = &runs;
    online::InstallCloudSave();
}
