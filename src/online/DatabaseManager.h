#pragma once

#include "foundation/StaticInstance.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace online {

// Reads and writes the signed-in player's cloud save: the user record every 10 seconds, the
// rooms after every colour, the wear list after every unlock, the rankings and the version.
// Local progress is the working copy: nothing loaded replaces a change still waiting to be
// sent, and a record that is not what this game writes changes nothing.
class DatabaseManager : public foundation::StaticInstance<DatabaseManager> {
public:
    // --- scene data: the rooms of the home scene, and how to repaint the one shown
    std::function<void(int& maxRoomID, std::vector<std::string>& roomParts)> readRooms;
    std::function<void()> repaintRoom;
    int maxRoomID = 4;
    std::vector<std::string> roomParts;

    void OnCreate() override;
    void OnStart() override;

    void UpdateUserData();
    void UpdateUserRoomData();
    static void UpdateUserWearData();
    static void WriteMoney(float value);
    void LoadUserData();
    void LoadUserRoomData();
    static void LoadUserWear();
    static void UpdateLeaderboard(const std::string& leaderboardname, float score);
    // A run's proof (its JSON text) into the kept line, posted to the server, which replays the
    // run and only then writes its score to the ranking. A proof of another player, or none the
    // game can read, is not sent.
    static void PostRunProof(const std::string& proof);
    void GetCurrentVersion();

    // A nickname the tree can take as a key, so a ranking path cannot reach elsewhere.
    static bool UsableNickname(const std::string& nickname);

    // Another device has moved the player's `record` on from `base` (see CloudWrites): the
    // game's own coins, level, wearables and rooms take in what that device did.
    static void AdoptCloud(const std::string& record, const nlohmann::json& base, const nlohmann::json& cloud);

private:
    // A loaded or merged level and experience go into the scene's Stats and onto the screen
    // together: home must not show the level it had before the record came.
    static void TakeProgress(int lvl, float experience);

    // While the user record is on its way, the periodic write would send the values it is about
    // to replace and could overwrite the newer cloud record before the read sees it.
    bool loadingUser_ = false;
    // Writes made since a load was asked for: a load answered after them holds older data than
    // the game (a colour picked, a wearable won while the read was on its way) and is not applied.
    inline static int roomWrites_ = 0;
    inline static int wearWrites_ = 0;
};

}  // namespace online
