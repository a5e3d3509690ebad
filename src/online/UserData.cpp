/*
 * Converts the player's cloud record to JSON and back, with range checks on the way in so that the
 * narrowing casts keep their meaning.
 */
#include "online/UserData.h"

#include <cmath>

namespace online {

nlohmann::json UserData::ToJson() const {
    return {{"money", money}, {"lvl", lvl}, {"experience", experience}, {"nickname", nickname}};
}

std::optional<UserData> UserData::FromJson(const nlohmann::json& record) {
    if (!record.is_object()) return std::nullopt;
    auto number = [&](const char* key) -> std::optional<double> {
        auto it = record.find(key);
        if (it == record.end() || !it->is_number()) return std::nullopt;
        const double v = it->get<double>();
        if (!std::isfinite(v)) return std::nullopt;
        return v;
    };
    const auto money = number("money");
    const auto lvl = number("lvl");
    const auto experience = number("experience");
    if (!money || !lvl || !experience) return std::nullopt;
    // The largest float is about 3.4e38; staying at or below 3.0e38 keeps both casts finite.
    if (*money < 0.0 || *experience < 0.0 || *money > 3.0e38 || *experience > 3.0e38) return std::nullopt;
    // 2147483647 is the largest 32-bit int, so the cast below cannot overflow.
    if (*lvl < 1.0 || *lvl > 2147483647.0 || std::floor(*lvl) != *lvl) return std::nullopt;
    UserData data(static_cast<float>(*money), static_cast<int>(*lvl), static_cast<float>(*experience), "");
    // A missing or non-text nickname is no reason to refuse the record; it stays empty.
    if (auto it = record.find("nickname"); it != record.end() && it->is_string()) data.nickname = it->get<std::string>();
    return data;
}

}  // namespace online
