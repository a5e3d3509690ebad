/*
 * Merges a local value for the player's record with the cloud's copy, measuring local changes
 * against a base copy where the rule needs one. Rebuild chooses the rule by the path below
 * users/UID: coins, level with experience, the wear list and room colours each have their own, and
 * other paths keep the local value. A local or cloud value that is missing or malformed leaves the
 * local one in place.
 */
#include "online/RecordMerge.h"

#include "foundation/Utilities.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace online {
namespace {

using nlohmann::json;

// The path below users/UID, or "" when it is not a player's.
std::string InRecord(const std::string& path) {
    if (path.rfind("users/", 0) != 0) return {};
    // 6 is the length of "users/", so the search starts at the UID: "users/ab12/userData/money"
    // gives "userData/money".
    const std::size_t uidEnd = path.find('/', 6);
    return uidEnd == std::string::npos ? std::string() : path.substr(uidEnd + 1);
}

json UserRecord(const json& local, const json& base, const json& cloud) {
    if (!local.is_object() || !cloud.is_object()) return local;
    json out = local;
    if (auto l = RecordMerge::Number(local, "money"), c = RecordMerge::Number(cloud, "money"); l && c)
        out["money"] = RecordMerge::Coins(*l, RecordMerge::Number(base, "money"), *c);
    const auto ll = RecordMerge::Level(local), cl = RecordMerge::Level(cloud);
    const auto le = RecordMerge::Number(local, "experience"), ce = RecordMerge::Number(cloud, "experience");
    // Level and experience are taken as a pair, since choosing each alone could join one side's
    // level to the other's experience. Local level 4 with 10 stays ahead of cloud level 3 with 90.
    if (ll && le && cl && ce && *ce >= 0.0f && RecordMerge::CloudFurther(*ll, *le, *cl, *ce)) {
        out["lvl"] = *cl;
        out["experience"] = *ce;
    }
    return out;
}

}  // namespace

std::optional<float> RecordMerge::Number(const json& record, const char* field) {
    if (!record.is_object()) return std::nullopt;
    auto it = record.find(field);
    if (it == record.end() || !it->is_number()) return std::nullopt;
    const double v = it->get<double>();
    // Checked while still a double, because converting a value outside float's range is undefined.
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(v);
}

std::optional<int> RecordMerge::Level(const json& record) {
    const auto v = Number(record, "lvl");
    // Below what a float holds exactly, so the cast is defined.
    if (!v || *v < 1.0f || *v > 2.0e9f || std::floor(*v) != *v) return std::nullopt;
    return static_cast<int>(*v);
}

std::optional<std::string> RecordMerge::Text(const json& record, const char* pointer) {
    const json::json_pointer at(pointer);
    if (!record.is_object() || !record.contains(at) || !record.at(at).is_string()) return std::nullopt;
    return record.at(at).get<std::string>();
}

// Adds the local change since the base to the cloud's amount: base 100, local 130 and cloud 80
// give 110. Without a base the change is unknown, so the larger amount wins. Spending more than
// the cloud holds stops at 0.
float RecordMerge::Coins(float local, std::optional<float> base, float cloud) {
    if (!base) return std::max(local, cloud);
    const double merged = static_cast<double>(cloud) + (static_cast<double>(local) - *base);
    return static_cast<float>(std::clamp(merged, 0.0, static_cast<double>(std::numeric_limits<float>::max())));
}

bool RecordMerge::CloudFurther(int localLvl, float localExperience, int cloudLvl, float cloudExperience) {
    if (cloudLvl != localLvl) return cloudLvl > localLvl;
    return cloudExperience > localExperience;
}

// Joins the lists, cloud ids first: cloud "1|2" and local "2|3" give "1|2|3". An id removed on one
// side only therefore comes back.
std::string RecordMerge::Wear(const std::string& local, const std::string& cloud) {
    std::vector<std::string> ids = foundation::Utilities::Split(cloud, '|');
    for (const std::string& id : foundation::Utilities::Split(local, '|'))
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    std::string out;
    for (const std::string& id : ids) out += (out.empty() ? "" : "|") + id;
    return out;
}

std::string RecordMerge::Rooms(const std::string& local, const std::optional<std::string>& base, const std::string& cloud) {
    if (!base) return local;
    // The pieces between "|" line up part by part while the three texts have one shape (a ":"
    // opens the next room's first piece, so rooms line up too).
    const auto l = foundation::Utilities::Split(local, '|'), b = foundation::Utilities::Split(*base, '|'), c = foundation::Utilities::Split(cloud, '|');
    if (l.size() != b.size() || l.size() != c.size()) return local;
    std::string out;
    for (std::size_t i = 0; i < l.size(); ++i) {
        if (i > 0) out += '|';
        // A piece changed locally wins, even if the cloud changed it too; others follow the cloud.
        // Base "1|2|3", local "1|5|3" and cloud "4|2|3" give "4|5|3".
        out += l[i] != b[i] ? l[i] : c[i];
    }
    return out;
}

// For the paths below userData, inventory and roomSetting, base and cloud are the parent node
// while local is only the value being written.
json RecordMerge::Rebuild(const std::string& path, const json& local, const json& base, const json& cloud) {
    const std::string at = InRecord(path);
    if (at == "userData") return UserRecord(local, base, cloud);
    if (at == "userData/money") {
        const auto c = Number(cloud, "money");
        // The bare number is wrapped in an object so that it passes the same checks as the
        // cloud's.
        const auto l = Number(json{{"money", local}}, "money");
        if (!l || !c) return local;
        return Coins(*l, Number(base, "money"), *c);
    }
    if (at == "inventory/wear") {
        const auto c = Text(cloud, "/wear");
        if (!local.is_string() || !c || c->empty()) return local;
        return local.get<std::string>().empty() ? *c : Wear(local.get<std::string>(), *c);
    }
    if (at == "roomSetting/colors") {
        const auto l = Text(local, "/roomColors");
        const auto c = Text(cloud, "/colors/roomColors");
        if (!l || !c) return local;
        return json{{"roomColors", Rooms(*l, Text(base, "/colors/roomColors"), *c)}};
    }
    return local;
}

}  // namespace online
