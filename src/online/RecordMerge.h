#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace online {

// How an unsent write of the player's record is rebuilt when another device has written the
// record since this device last saw it, so that neither device's progress is lost: coins the
// cloud's plus what this device earned (or spent) since its base, the further level and
// experience, every wearable either device owns, and the room parts this device recoloured.
class RecordMerge {
public:
    // `local`: the write's value at `path` (users/UID/...); `base`: the record as this device
    // last saw it (null when it never did); `cloud`: the record now. Paths it does not know
    // keep `local`.
    static nlohmann::json Rebuild(const std::string& path, const nlohmann::json& local, const nlohmann::json& base,
                                  const nlohmann::json& cloud);

    // The cloud's coins plus this device's change since the base, never below 0; without a
    // base, the higher of the two.
    static float Coins(float local, std::optional<float> base, float cloud);
    // Whether the cloud's level and experience are further on than this device's.
    static bool CloudFurther(int localLvl, float localExperience, int cloudLvl, float cloudExperience);
    // Every ID of either list, the cloud's order first.
    static std::string Wear(const std::string& local, const std::string& cloud);
    // Part by part: this device's colour where it changed it since the base, the cloud's
    // elsewhere. Texts of different shapes, or no base, keep this device's.
    static std::string Rooms(const std::string& local, const std::optional<std::string>& base, const std::string& cloud);

    // The fields of a record, read leniently: none when absent or of another type.
    static std::optional<float> Number(const nlohmann::json& record, const char* field);
    // The record's level: a whole number of at least 1.
    static std::optional<int> Level(const nlohmann::json& record);
    static std::optional<std::string> Text(const nlohmann::json& record, const char* pointer);
};

}  // namespace online
