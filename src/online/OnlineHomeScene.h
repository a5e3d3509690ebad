#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace online {

// What the home scene's rooms tell the cloud save: which rooms and parts there are, and how to
// repaint the room on show after a load.
struct HomeRooms {
    int maxRoomID = 4;
    std::vector<std::string> roomParts;
    std::function<void()> repaintRoom;
};

// The online half of the home scene: the services' manager, the account button and nickname,
// the sign-in, registration and nickname forms, the cloud save and the update panel.
void BuildHomeOnline(engine::Engine& engine, const HomeRooms& rooms);

// Plugs the cloud save into the pet's owners (rooms, wardrobe, level-up draw). Call on every
// fresh engine, after the class-wide state was reset.
void InstallCloudSave();

// The rankings as the minigames read them: the player's entry of a board ("" when absent), and
// the board's last ten by value, ascending. No answer when the read fails.
void ReadLastScore(const std::string& board, std::function<void(const std::string*)> done);
void ReadTopTen(const std::string& board, std::function<void(const std::vector<std::pair<std::string, double>>&)> done);

}  // namespace online
