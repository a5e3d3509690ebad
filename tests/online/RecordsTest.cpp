/*
 * Checks that room colours and user records survive being written and read back, that malformed
 * ones are refused, and that an unsent write is merged correctly with a newer cloud record. Most
 * checks are tables run in a loop, where SCOPED_TRACE names the row that failed. The tests on the
 * RecordsTest fixture run with a save store set as the current one, and the room colour test reads
 * what it has put there. The account text and merge tests need no store, since everything they use
 * is passed in as arguments.
 */
#include "online/RecordMerge.h"
#include "online/RoomData.h"
#include "online/UserData.h"

#include "foundation/SaveKeys.h"
#include "online/AccountForms.h"
#include "online/FirebaseManager.h"
#include "platform/storage/SaveStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

using online::RoomData;
using online::UserData;
namespace keys = foundation::SaveKeys;

// The directory carries the process id, so test processes running at the same time do not share a
// database. Within one process the tests reuse the same path, which is why it is emptied both
// before and after each of them.
struct RecordsTest : ::testing::Test {
    RecordsTest() {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        store = engine::SaveStore::Open(dir / "save.db");
        engine::SaveStore::SetCurrent(store.get());
    }
    ~RecordsTest() override {
        // The order matters: the global pointer is cleared before the store it points to is
        // destroyed, and the store goes before its directory is deleted from under it.
        engine::SaveStore::SetCurrent(nullptr);
        store.reset();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("tp-records-" + std::to_string(::getpid()));
    std::unique_ptr<engine::SaveStore> store;
};

TEST_F(RecordsTest, OneRoomOfTwoPartsReadsThreeBarOneBar) {
    store->SetInt(keys::RoomPart(0, "wall"), 3);
    store->SetInt(keys::RoomPart(0, "floor"), 1);
    // Only the wall of room 1 is set, so its floor has to come out as 0. Each part ends in a bar
    // and rooms are joined by a colon, and the first argument is the last room to include, which
    // gives "3|1|:9|0|" for 1.
    store->SetInt(keys::RoomPart(1, "wall"), 9);
    EXPECT_EQ(RoomData::GetRoomColors(0, {"wall", "floor"}), "3|1|");
    EXPECT_EQ(RoomData::GetRoomColors(1, {"wall", "floor"}), "3|1|:9|0|") << "a part never picked is 0";
    const auto parsed = RoomData::Parse(RoomData("3|1|").ToJson(), 0, 2);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, (std::vector<std::vector<int>>{{3, 1}}));
}

TEST_F(RecordsTest, RoomTextsThisGameNeverWritesAreRefused) {
    // In turn: a part that is no number, a part too few, a negative number, an empty first room, a
    // third room where the highest index is 1, an empty part, and a blank inside a part.
    const char* bad[] = {"3|x|", "3|", "3|-1|", ":3|1|", "3|1|:4|4|:5|5|", "|1|", "3 |1|"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(RoomData::Parse(RoomData(text).ToJson(), 1, 2));
    }
    EXPECT_FALSE(RoomData::Parse(nlohmann::json{{"roomColors", 31}}, 1, 2));
    // The same arguments accept a well-formed text, so the refusals above come from the texts and
    // not from the limits passed in.
    EXPECT_TRUE(RoomData::Parse(RoomData("3|1|:4|4|").ToJson(), 1, 2));
}

TEST_F(RecordsTest, UserRecordsOfTheWrongShapeAreRefused) {
    const nlohmann::json good{{"money", 12.5}, {"lvl", 3}, {"experience", 40}, {"nickname", "Kept"}};
    const auto read = UserData::FromJson(good);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->money, 12.5f);
    EXPECT_EQ(read->lvl, 3);
    EXPECT_EQ(UserData::FromJson(UserData(7, 2, 1, "N").ToJson())->money, 7.0f) << "what the game writes it reads";
    // The lowest level is 1, while money and experience may not be negative. A number held as
    // text, a fraction for the level and a null are refused too, not converted.
    const std::pair<const char*, nlohmann::json> bad[] = {
        {"money", "12"}, {"money", -1}, {"lvl", 0}, {"lvl", 1.5}, {"lvl", "3"}, {"experience", nullptr}, {"experience", -2},
    };
    for (const auto& [key, value] : bad) {
        SCOPED_TRACE(std::string(key) + " = " + value.dump());
        // Each case starts from a fresh copy of the good record, so exactly one field is wrong and
        // the refusal can be put down to it.
        nlohmann::json record = good;
        record[key] = value;
        EXPECT_FALSE(UserData::FromJson(record));
    }
    EXPECT_FALSE(UserData::FromJson(nlohmann::json::array()));
}

TEST(AccountTextsTest, EmailCleaningAndErrorMessages) {
    using online::FirebaseManager;
    EXPECT_EQ(FirebaseManager::CleanEmail("  tur tle@example.com \t"), "turtle@example.com");
    struct Row {
        int code;
        const char* login;
        const char* registration;
    };
    // The two forms word the same code differently: 8 has its own text when registering but gets
    // the general failure at login, and 11 is the other way round. Code 16 has no text of its own
    // in either.
    const Row rows[] = {
        {8, "Login Failed!", "Email Already In Use"}, {11, "Invalid Email", "Register Failed!"},
        {12, "Wrong Password", "Register Failed!"},   {14, "Account does not exist", "Register Failed!"},
        {23, "Login Failed!", "Weak Password"},        {37, "Missing Email", "Missing Email"},
        {38, "Missing Password", "Missing Password"}, {16, "Login Failed!", "Register Failed!"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(online::AccountForms::LoginMessage(row.code), row.login);
        EXPECT_EQ(online::AccountForms::RegisterMessage(row.code), row.registration);
    }
}

}  // namespace

namespace {

using nlohmann::json;

// An unsent write rebuilt on the cloud's newer record: `base` is the record as this device last
// saw it, `cloud` as another device left it.
TEST(RecordMergeTest, AnUnsentWriteKeepsWhatEitherDeviceDid) {
    const std::string u = "users/u1/";
    const json user = {{"money", 100}, {"lvl", 2}, {"experience", 10}, {"nickname", "N"}};
    // Money is merged as the cloud's balance plus what this device changed since the base: 350 +
    // (150 - 100) = 400, and 350 + (40 - 100) = 290. The result stops at zero, as 20 + (0 - 100)
    // would be -80. Without a base the change is unknown, so the larger of 150 and 120 is taken.
    // Level and experience move as a pair: level 3 with 5 experience beats level 2 with 90, and
    // experience decides only between equal levels.
    const struct {
        const char* what;
        std::string path;
        // When the path names a single field, as userData/money does, `local` and `expected` hold
        // just that field, while `base` and `cloud` hold the record around it.
        json local, base, cloud, expected;
    } cases[] = {
        {"coins earned on both devices add up", u + "userData", {{"money", 150}, {"lvl", 2}, {"experience", 10}, {"nickname", "N"}},
         user, {{"money", 350}, {"lvl", 2}, {"experience", 10}}, {{"money", 400}, {"lvl", 2}, {"experience", 10}, {"nickname", "N"}}},
        {"coins spent here are spent there too", u + "userData/money", 40, user, {{"money", 350}}, 290},
        {"never below nothing", u + "userData/money", 0, user, {{"money", 20}}, 0},
        {"without a base, the higher balance", u + "userData/money", 150, nullptr, {{"money", 120}}, 150},
        {"the cloud's further level and its experience", u + "userData", {{"money", 100}, {"lvl", 2}, {"experience", 90}},
         user, {{"money", 100}, {"lvl", 3}, {"experience", 5}}, {{"money", 100}, {"lvl", 3}, {"experience", 5}}},
        {"this device's further experience", u + "userData", {{"money", 100}, {"lvl", 2}, {"experience", 90}},
         user, {{"money", 100}, {"lvl", 2}, {"experience", 40}}, {{"money", 100}, {"lvl", 2}, {"experience", 90}}},
        {"a level no game writes is not taken", u + "userData", {{"money", 100}, {"lvl", 2}, {"experience", 90}},
         user, {{"money", 100}, {"lvl", 1e30}, {"experience", 5}}, {{"money", 100}, {"lvl", 2}, {"experience", 90}}},
        {"a removed cloud record takes this device's", u + "userData", user, user, nullptr, user},
        {"every wearable of both", u + "inventory/wear", "0|3|5", json{{"wear", "0|3"}}, json{{"wear", "0|3|8"}}, "0|3|8|5"},
        {"rooms part by part", u + "roomSetting/colors", json{{"roomColors", "0|7|4|:1|1|1|"}},
         json{{"colors", {{"roomColors", "0|2|4|:1|1|1|"}}}}, json{{"colors", {{"roomColors", "6|2|4|:1|1|3|"}}}},
         json{{"roomColors", "6|7|4|:1|1|3|"}}},
        {"rooms of another shape keep this device's", u + "roomSetting/colors", json{{"roomColors", "0|7|4|"}},
         json{{"colors", {{"roomColors", "0|2|4|"}}}}, json{{"colors", {{"roomColors", "6|2|4|:1|1|3|"}}}},
         json{{"roomColors", "0|7|4|"}}},
        {"elsewhere this device's", "nicknames/u1", "N", nullptr, "M", "N"},
    };
    // Two rows are easier to follow with the rule in mind. Wearables keep the cloud's order and
    // add this device's extras at the end, so 5 comes after 8. For rooms, a part changed here
    // since the base wins and the others follow the cloud: base 0|2|4, local 0|7|4 and cloud 6|2|4
    // give 6|7|4.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(online::RecordMerge::Rebuild(c.path, c.local, c.base, c.cloud), c.expected);
    }
}

}  // namespace
