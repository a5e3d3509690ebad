#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace online {

class AccountForms;
class AplicationsSettings;
class LoginPanelUI;

// What the home scene's rooms tell the cloud save: which rooms and parts there are (read once the
// scene's objects are made, when the rooms have registered), and how to repaint the room on show
// after a load.
struct HomeRooms {
    std::function<void(int& maxRoomID, std::vector<std::string>& roomParts)> read;
    std::function<void()> repaintRoom;
};

// The online half's pieces that the home scene's own panels join: the account button, which asks
// before signing out, and the forms and the update panel, which the back key closes.
struct OnlineHome {
    LoginPanelUI* account = nullptr;
    AccountForms* forms = nullptr;
    AplicationsSettings* settings = nullptr;
};

// The online half of the home scene: the services' manager, the account button and nickname,
// the sign-in, registration and nickname forms, the cloud save and the update panel.
OnlineHome BuildHomeOnline(engine::Engine& engine, const HomeRooms& rooms);

}  // namespace online
