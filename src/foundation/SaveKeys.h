#pragma once

#include "platform/core/DateTime.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

// Every key the game keeps in the SaveStore, in one place. The type each key is read and written
// with is part of its contract; absent keys read as 0, 0 or "". Keys made of parts join them
// without separators, numbers in plain decimal (fruit3, room0floor).
namespace SaveKeys {

// --- pet
inline constexpr const char* kHunger = "hunger";          // float
inline constexpr const char* kHealth = "health";          // float
inline constexpr const char* kHappy = "happy";            // float, may exceed 100 until loaded
inline constexpr const char* kEnergy = "energy";          // float
inline constexpr const char* kLvl = "lvl";                // int
inline constexpr const char* kExperience = "experience";  // float
inline constexpr const char* kMoney = "money";            // float; its presence means a saved game
inline constexpr const char* kSleeping = "Sleeping";      // int, 1 while asleep
inline constexpr const char* kSysString = "sysString";    // string, the 64-bit date form in decimal
inline constexpr const char* kStains = "stains";          // float

// --- wardrobe
inline constexpr const char* kOwnedIDs = "ownedIDs";  // string "0|4|2"
inline constexpr const char* kWearSlots[] = {"hat", "scarf", "glasses", "teddy", "shield"};  // int, -1 = none
// int: the local calendar day (days since 0001-01-01) of the last free gift, one a day
inline constexpr const char* kGiftDay = "giftDay";

// --- rooms
inline constexpr const char* kFirstRun = "firstRun";  // int
inline constexpr const char* kRoomID = "RoomID";      // int
inline constexpr const char* kGuideShown = "guideShown";  // int, 1 once the first visit's guide was seen or skipped
inline constexpr const char* kRoomParts[] = {"background", "floor", "floorStrip"};
// First-run colours per room part, in the order of kRoomParts.
inline constexpr int kRoomPartDefaults[] = {0, 2, 4};

// --- online
// string: the cloud writes not yet accepted by the service, oldest first, as a JSON array of
// {"uid", "path", "value"}; they are sent again once the service answers, also after a restart.
inline constexpr const char* kCloudOutbox = "cloudOutbox";
// string, the last nonce a ranked run was seeded with (decimal): never given twice
inline constexpr const char* kRunNonce = "runNonce";
// string: the player's cloud records as this device last saw them, the base of its writes: a
// JSON object of {record path: {"revision", "value"}}.
inline constexpr const char* kCloudBase = "cloudBase";

// --- ads: the local calendar day (int, days since 0001-01-01) the counts are of, and the
// rewarded ads shown that day of each kind of offer (int), at most 5 each
inline constexpr const char* kAdsDay = "adsDay";
inline constexpr const char* kAdsCoins = "adsCoins";
inline constexpr const char* kAdsItem = "adsItem";
inline constexpr const char* kAdsWardrobe = "adsWardrobe";
inline constexpr const char* kAdsJackpot = "adsJackpot";

// --- settings (Settings reads the mute, the language and the text size under these names for the
// application to apply at launch)
inline constexpr const char* kMuted = "muted";        // int, 1 while the sound is off
inline constexpr const char* kLanguage = "language";  // string: "system" (the default), "en", "pl"
inline constexpr const char* kTextSize = "textSize";  // string: "normal" (the default) or "large"
inline constexpr const char* kMusic = "music";        // int, 0 once the home tune is switched off
// int: the quiet hours the need forecast plans around, in minutes after local midnight (0..1439);
// absent, 22:00 (1320) to 08:00 (480); equal, none
inline constexpr const char* kQuietStart = "quietStart";
inline constexpr const char* kQuietEnd = "quietEnd";

// Held count of a care item: its category name and its ID (int).
std::string ItemCount(std::string_view category, int id);
// Colour index of a turtle part (int).
std::string PartColor(std::string_view part);
// 1 once a colour is unlocked for a turtle part (int).
std::string PartColorUnlocked(std::string_view part, int colorIndex);
// Colour index of a room part (int).
std::string RoomPart(int roomId, std::string_view part);
std::string RoomColorBought(int colorIndex);  // int
std::string FrameUnlocked(int pictureIndex);  // int
std::string FrameForRoom(int roomId);         // int

// The names that keys are made of and that are scene data: the item categories, the turtle's
// body parts and the minigames' board names.
struct KeyNames {
    std::vector<std::string> categories;
    std::vector<std::string> turtleParts;
    std::vector<std::string> boards;
};
// Numbered keys (item IDs, rooms, colour and picture indices) are listed up to this number,
// well past what the game's scenes hold, so a save from a longer catalogue is covered too.
inline constexpr int kListedNumbers = 100;
// Every key the game can write, once each: what a damaged save's rescue looks up by key.
std::vector<std::string> Every(const KeyNames& names);

// "sysString": the decimal text of the 64-bit date form of a local time, which holds the moment
// in universal ticks, so the stamp means the same instant in every zone and season.
std::string EncodeSysString(const engine::DateTime& moment);
// The moment in a "sysString" as universal time, or none when the text is absent, not a whole
// number, or out of the range of dates. Measure spans between these, never between local
// readings: a daylight-saving change or a trip across zones moves the readings, not the time.
std::optional<engine::DateTime> DecodeSysString(std::string_view text);

}  // namespace SaveKeys
}  // namespace foundation
