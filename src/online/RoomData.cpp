/*
 * Turns the colours kept in the save store into one text, and a text found in a record back into
 * numbers. Writing takes the stored values as they are; reading is strict, and the first fault
 * drops the whole result, so a caller gets no half-read rooms. The two directions share the
 * separators and the order of rooms and parts, so a change to one must be made in the other.
 */
#include "online/RoomData.h"

#include "foundation/SaveKeys.h"
#include "foundation/Utilities.h"
#include "platform/storage/SaveStore.h"

#include <charconv>

namespace online {

std::string RoomData::GetRoomColors(int maxRoomID, const std::vector<std::string>& roomParts) {
    engine::SaveStore& store = engine::SaveStore::Current();
    std::string text;
    for (int r = 0; r <= maxRoomID; ++r) {
        for (const std::string& p : roomParts) text += std::to_string(store.GetInt(foundation::SaveKeys::RoomPart(r, p))) + "|";
        // With maxRoomID 1 and two parts the text is "1|0|:2|3|", with no colon at the end.
        if (r < maxRoomID) text += ":";
    }
    return text;
}

std::optional<std::vector<std::vector<int>>> RoomData::Parse(const nlohmann::json& record, int maxRoomID,
                                                             std::size_t partCount) {
    if (!record.is_object()) return std::nullopt;
    auto it = record.find("roomColors");
    if (it == record.end() || !it->is_string()) return std::nullopt;
    const std::vector<std::string> rooms = foundation::Utilities::Split(it->get<std::string>(), ':');
    if (static_cast<int>(rooms.size()) > maxRoomID + 1) return std::nullopt;
    std::vector<std::vector<int>> out;
    for (const std::string& room : rooms) {
        const std::vector<std::string> parts = foundation::Utilities::Split(room, '|');
        // Pieces beyond partCount are left unread.
        if (parts.size() < partCount) return std::nullopt;
        std::vector<int> colors;
        for (std::size_t j = 0; j < partCount; ++j) {
            int v = 0;
            const char* first = parts[j].data();
            const char* last = first + parts[j].size();
            auto [end, ec] = std::from_chars(first, last, v);
            // from_chars succeeds on "3x" but stops at the x, so the end is compared too.
            if (parts[j].empty() || ec != std::errc() || end != last || v < 0) return std::nullopt;
            colors.push_back(v);
        }
        out.push_back(std::move(colors));
    }
    return out;
}

}  // namespace online
