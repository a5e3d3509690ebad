#include "OnlineWiring.h"

#include "home/HomeContent.h"
#include "home/HomeScene.h"
#include "home/PanelBackKey.h"
#include "home/RoomManager.h"
#include "home/SettingsPanel.h"
#include "online/AccountForms.h"
#include "online/AplicationsSettings.h"
#include "online/LoginPanelUI.h"
#include "online/OnlineHomeScene.h"
#include "platform/core/Engine.h"

namespace {

online::HomeRooms Rooms() {
    online::HomeRooms rooms;
    rooms.read = [](int& maxRoomID, std::vector<std::string>& roomParts) {
        if (const home::RoomManager* r = home::RoomManager::Instance()) {
            maxRoomID = r->maxRoomID;
            roomParts.assign(r->roomParts.begin(), r->roomParts.end());
        }
    };
    rooms.repaintRoom = [] {
        if (home::RoomManager* r = home::RoomManager::Instance()) r->LoadRoomOutlook(r->roomID);
    };
    return rooms;
}

// The forms and the update panel answer the back key like the home scene's own panels.
void JoinBackKey(home::PanelBackKey& back, const online::OnlineHome& online) {
    if (engine::SceneObject* panel = online.forms ? online.forms->panel.Get() : nullptr) {
        engine::Ref<online::AccountForms> f = online.forms;
        back.Add(*panel, [f] {
            if (online::AccountForms* a = f.Get()) a->Close();
        });
    }
    if (engine::SceneObject* update = online.settings ? online.settings->updatePanel.Get() : nullptr) {
        engine::Ref<engine::SceneObject> u = update;
        back.Add(*update, [u] {
            if (engine::SceneObject* p = u.Get()) p->SetActive(false);
        });
    }
}

}  // namespace

void InstallOnlineHome() {
    SetHomeContentBuilder([](engine::Engine& engine, const HomeFirstScreen& screen) {
        BuildHomeContent(engine, screen);
        const online::OnlineHome online = online::BuildHomeOnline(engine, Rooms());
        if (home::PanelBackKey* back = screen.panels) JoinBackKey(*back, online);
        // The account button asks the settings panel's question before it signs out.
        home::SettingsPanel* settings = screen.canvas ? screen.canvas->GetComponent<home::SettingsPanel>() : nullptr;
        if (settings && online.account) {
            engine::Ref<home::SettingsPanel> asks = settings;
            online.account->askSignOut = [asks] {
                if (home::SettingsPanel* s = asks.Get()) s->AskSignOut();
            };
        }
    });
}
