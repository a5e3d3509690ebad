#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace online {

// The player's record in the cloud: coins, level, experience and nickname.
struct UserData {
    float money = 0.0f;
    int lvl = 1;
    float experience = 0.0f;
    std::string nickname;

    UserData() = default;
    UserData(float money_, int lvl_, float experience_, std::string nickname_)
        : money(money_), lvl(lvl_), experience(experience_), nickname(std::move(nickname_)) {}

    // The fields by name.
    nlohmann::json ToJson() const;
    // None when the record cannot be what this game wrote: a field that is not a number, coins
    // or experience below 0 or not finite, a level below 1 or not whole. Such a record must not
    // reach the pet, which would keep it in the save.
    static std::optional<UserData> FromJson(const nlohmann::json& record);
};

}  // namespace online
