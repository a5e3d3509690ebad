#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace online {

// The colours of every room as one text: rooms 0 to maxRoomID separated by ":", within a room
// each part's colour index followed by "|" ("1|0|4|:2|2|0|").
struct RoomData {
    std::string roomColors;

    RoomData() = default;
    explicit RoomData(std::string colors) : roomColors(std::move(colors)) {}

    nlohmann::json ToJson() const { return {{"roomColors", roomColors}}; }

    // The text of the colours in the save store (a part never picked counts as 0).
    static std::string GetRoomColors(int maxRoomID, const std::vector<std::string>& roomParts);

    // The colour indexes by room and part, or none when the record is not one this game writes:
    // not an object with a text, more rooms than the home has, a room with too few parts, or a
    // part that is not a whole number of 0 or more. Rooms the text leaves out are not listed.
    static std::optional<std::vector<std::vector<int>>> Parse(const nlohmann::json& record, int maxRoomID,
                                                              std::size_t partCount);
};

}  // namespace online
