/*
 * Joins names and numbers into save keys, gathers keys into one list, and turns the sysString
 * moment into text and back. Every builds its numbered entries with the same functions that form
 * single keys, so the two spellings cannot drift apart. The spelling itself is stored data: change
 * a prefix, a capital or the order of parts and values already saved under the old key are no
 * longer found.
 */
#include "foundation/SaveKeys.h"

#include <charconv>
#include <cstdint>

namespace foundation::SaveKeys {

std::string ItemCount(std::string_view category, int id) { return std::string(category) + std::to_string(id); }
std::string PartColor(std::string_view part) { return "Color" + std::string(part); }
// The part leads and "color" is lower case here, so part "shell" gives "shellcolor2", while
// PartColor gives "Colorshell".
std::string PartColorUnlocked(std::string_view part, int colorIndex) {
    return std::string(part) + "color" + std::to_string(colorIndex);
}
std::string RoomPart(int roomId, std::string_view part) { return "room" + std::to_string(roomId) + std::string(part); }
std::string RoomColorBought(int colorIndex) { return "roomColor" + std::to_string(colorIndex); }
std::string FrameUnlocked(int pictureIndex) { return "Frame" + std::to_string(pictureIndex); }
std::string FrameForRoom(int roomId) { return "FrameForRoom" + std::to_string(roomId); }

std::vector<std::string> Every(const KeyNames& names) {
    std::vector<std::string> out = {kHunger, kHealth, kHappy,  kEnergy, kLvl,      kExperience, kMoney,
                                    kSleeping, kSysString, kStains, kOwnedIDs, kFirstRun, kRoomID, kGuideShown, kCloudOutbox, kRunNonce,
                                    kMuted,  kLanguage, kTextSize, kMusic, kQuietStart, kQuietEnd,
                                    kAdsDay, kAdsCoins, kAdsItem, kAdsWardrobe, kAdsJackpot};
    out.insert(out.end(), std::begin(kWearSlots), std::end(kWearSlots));
    out.insert(out.end(), names.boards.begin(), names.boards.end());
    for (const std::string& part : names.turtleParts) out.push_back(PartColor(part));
    // One counter serves as item ID, colour index, room ID and picture index alike, from 0 to 99:
    // at 3, category "fruit" adds "fruit3".
    for (int n = 0; n < kListedNumbers; ++n) {
        for (const std::string& category : names.categories) out.push_back(ItemCount(category, n));
        for (const std::string& part : names.turtleParts) out.push_back(PartColorUnlocked(part, n));
        for (const char* part : kRoomParts) out.push_back(RoomPart(n, part));
        out.push_back(RoomColorBought(n));
        out.push_back(FrameUnlocked(n));
        out.push_back(FrameForRoom(n));
    }
    return out;
}

std::string EncodeSysString(const engine::DateTime& moment) { return std::to_string(moment.ToBinary()); }

std::optional<engine::DateTime> DecodeSysString(std::string_view text) {
    std::int64_t data = 0;
    const char* end = text.data() + text.size();
    auto res = std::from_chars(text.data(), end, data);
    // The whole text must be one number: "12x" stops before the end and is refused, as is a value
    // too big for 64 bits.
    if (text.empty() || res.ec != std::errc() || res.ptr != end) return std::nullopt;
    return engine::DateTime::MomentFromBinary(data);
}

}  // namespace foundation::SaveKeys
