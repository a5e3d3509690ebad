#include "OnlineFixture.h"

#include "online/CloudWrites.h"
#include "online/DebugLines.h"
#include "online/RecordMerge.h"
#include "online/RoomData.h"
#include "platform/runtime/Application.h"

namespace {

using online::DatabaseManager;
using online::FirebaseManager;
namespace keys = foundation::SaveKeys;

struct CloudSaveTest : OnlineFixture {
    // Signs in through the form and waits for the record to load.
    void SignIn(const std::string& email) {
        SignInForm(email, "turtle-pass");
        ASSERT_TRUE(Settled());
        ASSERT_TRUE(pet::Account::IsSignedIn()) << Shown("WarningLogin");
        ASSERT_TRUE(Until([&] { return ButtonLabel() == "sign out"; }));
        Click("CloseForm");
    }
    bool Drained() {
        return Until([&] { return !FirebaseManager::Writes()->HasPending(Uid()); });
    }
    void Offline() { Services().SetFaults({.failureRate = 1.0, .failureCode = engine::ServiceErrorCode::Network}); }
    void Online() { Services().SetFaults({}); }
};

// Another device of the same player, on the same cloud: it writes its records as the game does,
// based on the revision it last saw, rebuilt on the cloud's newer record when refused.
struct OtherDevice {
    OtherDevice(const std::filesystem::path& db, const std::string& uid, const std::string& nickname)
        : service(cloud::OpenSqliteStore(db.string())), caller(cloud::Caller::User(uid, nickname)) {}
    void Load(const std::string& path) {
        auto read = service.GetVersioned(caller, path);
        ASSERT_TRUE(read.ok());
        seen = read.value().value;
        base = read.value().revision.value_or(0);
    }
    void Write(const std::string& path, nlohmann::json local) {
        auto written = service.SetIfRevision(caller, path, local, base);
        if (written.code() == cloud::ErrorCode::Conflict) {
            const nlohmann::json before = seen;
            Load(path);
            local = online::RecordMerge::Rebuild(path, local, before, seen);
            written = service.SetIfRevision(caller, path, local, base);
        }
        ASSERT_TRUE(written.ok()) << written.error().message;
        base = *written.value();
        seen = local;
    }
    cloud::CloudService service;
    cloud::Caller caller;
    std::int64_t base = 0;
    nlohmann::json seen;
};

TEST_F(CloudSaveTest, SignedOutNothingIsWritten) {
    Save();
    StartOnline();
    const std::string uid = MakeAccount("kept@example.com", "Kept");
    rooms->PickColor(3, "floor");
    // The static list is set first because UnlockNewItem adds to what is already there.
    pet::WearData::ownedIDs = "0";
    pet::WearData::UnlockNewItem(4);
    DatabaseManager::Instance()->UpdateUserData();
    DatabaseManager::Instance()->UpdateUserRoomData();
    DatabaseManager::UpdateUserWearData();
    DatabaseManager::UpdateLeaderboard("JumpUp", 12);
    // Longer than the 11 seconds in which other tests see the periodic write queued, so a timer
    // that ignored the missing sign-in would show up here too.
    RunSeconds(16);
    EXPECT_TRUE(FirebaseManager::Writes()->Entries().empty());
    // A refused read comes back from Cloud as the text "<failed>", which is not null, so this
    // check passes only when the read was answered and found nothing.
    EXPECT_TRUE(Cloud("scoreboards/JumpUp").is_null());
    // Signs in through the services and not the form, because Cloud reads the account's own
    // records as whoever is signed in.
    auto in = Services().Auth().SignInWithEmailAndPasswordAsync("kept@example.com", "turtle-pass");
    ASSERT_TRUE(Until([&] { return in.IsCompleted(); }));
    // Only the records changed while signed out are checked: the periodic balance write may
    // legitimately have sent userData while the account was being made, or since this sign-in.
    EXPECT_TRUE(Cloud("users/" + uid + "/roomSetting").is_null());
    EXPECT_TRUE(Cloud("users/" + uid + "/inventory").is_null());
    EXPECT_TRUE(Cloud("scoreboards/JumpUp").is_null());
}

TEST_F(CloudSaveTest, SignedInTheRecordFollowsPlayColoursAndUnlocks) {
    Save(60, 60, 100, 2);
    StartOnline();
    // The records are put in the callback, after MakeAccount has let the game's own writes arrive;
    // put earlier, they could be overwritten by the local record.
    const std::string uid = MakeAccount("kept@example.com", "Kept", [&](const std::string& id) {
        Operator("users/" + id + "/userData", {{"money", 700}, {"lvl", 5}, {"experience", 40}, {"nickname", "Kept"}});
    });
    SignIn("kept@example.com");
    // The cloud's record replaced the local one.
    EXPECT_EQ(pet::Stats::money, 700);
    EXPECT_EQ(stats->lvl, 5);
    EXPECT_EQ(stats->experience, 40);

    pet::Stats::money = 650;
    // Eleven seconds are enough for the periodic write to queue the new balance. Had nothing been
    // queued, Drained would pass at once and the read below would still find 700.
    RunSeconds(11);
    ASSERT_TRUE(Drained());
    EXPECT_EQ(Cloud("users/" + uid + "/userData/money"), 650) << "the periodic write sends the balance";

    rooms->PickColor(7, "background");
    ASSERT_TRUE(Drained());
    // A missing or refused record makes this conversion throw, which also fails the test.
    const std::string colors = Cloud("users/" + uid + "/roomSetting/colors")["roomColors"];
    // A room is written as background, floor and floorStrip, each followed by a bar. Picking 7 for
    // the background changes the first number and leaves the other two parts at 2 and 4.
    EXPECT_EQ(colors.substr(0, colors.find(':')), "7|2|4|");
    // Colons part the rooms, so four of them show that the whole set is sent and not just the room
    // that was repainted.
    EXPECT_EQ(std::count(colors.begin(), colors.end(), ':'), 4);

    // The owned list lives both in the save and in the static field. Both are given the same
    // start, and the unlock must bring both to "0|2|5".
    store->SetString(keys::kOwnedIDs, "0|2");
    pet::WearData::ownedIDs = "0|2";
    pet::WearData::UnlockNewItem(5);
    EXPECT_EQ(pet::WearData::ownedIDs, "0|2|5");
    EXPECT_EQ(store->GetString(keys::kOwnedIDs), "0|2|5");
    ASSERT_TRUE(Drained());
    EXPECT_EQ(Cloud("users/" + uid + "/inventory/wear"), "0|2|5");
}

TEST_F(CloudSaveTest, AFreshDeviceGetsCoinsRoomsAndWearBack) {
    Save(60, 60, 100, 1);
    StartOnline();
    MakeAccount("kept@example.com", "Kept", [&](const std::string& id) {
        Operator("users/" + id + "/userData", {{"money", 480}, {"lvl", 4}, {"experience", 10}, {"nickname", "Kept"}});
        Operator("users/" + id + "/roomSetting/colors", {{"roomColors", "3|1|0|:5|5|5|"}});
        Operator("users/" + id + "/inventory/wear", "0|3|9");
    });
    // A colour for a room the cloud text does not mention: "3|1|0|:5|5|5|" covers rooms 0 and 1,
    // so room 4 must keep this 8.
    store->SetInt(keys::RoomPart(4, "floor"), 8);
    SignIn("kept@example.com");
    // The wear list is the last of the three loads to be answered, so once it is in place the
    // balance and the rooms can be checked without more waiting.
    ASSERT_TRUE(Until([&] { return pet::WearData::ownedIDs == "0|3|9"; }));
    EXPECT_EQ(pet::Stats::money, 480);
    EXPECT_EQ(store->GetInt(keys::RoomPart(0, "background")), 3);
    EXPECT_EQ(store->GetInt(keys::RoomPart(0, "floor")), 1);
    EXPECT_EQ(store->GetInt(keys::RoomPart(1, "floorStrip")), 5);
    EXPECT_EQ(store->GetInt(keys::RoomPart(4, "floor")), 8) << "rooms the record leaves out stay";
    EXPECT_EQ(store->GetString(keys::kOwnedIDs), "0|3|9") << "the next unlock must not send a shorter list";
    EXPECT_EQ(rooms->background->color, rooms->colors[3]) << "the room on show is repainted";
}

// What the record brings shows in the same session, whether it is loaded after signing in on a
// new device or merged in from another device's newer record: the level star, the level panel
// (left open, as a player may), the coin counter and the coin ad, and the room on show.
TEST_F(CloudSaveTest, ALoadedOrMergedRecordShowsAtOnce) {
    Save(60, 60, 100, 1);
    StartOnline();
    std::string base;
    const std::string uid = MakeAccount("ahead@example.com", "Ahead", [&](const std::string& id) {
        base = "users/" + id;
        Operator(base + "/userData", {{"money", 480}, {"lvl", 2}, {"experience", 40}, {"nickname", "Ahead"}});
        Operator(base + "/roomSetting/colors", {{"roomColors", "3|1|0|:5|5|5|:0|0|0|:0|0|0|:0|0|0|"}});
        Operator(base + "/inventory/wear", "0|3|9");
    });
    Click("LvlButton");
    ASSERT_EQ(Shown("TurtleLvl"), "1");
    ASSERT_EQ(Shown("CoinsForAdd"), "250");
    const struct {
        const char* what;
        const char* lvl;
        const char* adCoins;
        const char* money;
        float fill;
        int background;
    } steps[] = {
        {"signed in on a new device", "2", "500", "480", 0.40f, 3},
        {"another device moved the record on", "3", "750", "580", 0.20f, 6},
    };
    OtherDevice b(cloudDir / "cloud.db", uid, "Ahead");
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        if (&step == &steps[0]) {
            SignIn("ahead@example.com");
            ASSERT_TRUE(Until([&] { return pet::WearData::ownedIDs == "0|3|9"; }));
            Click("LvlButton");  // the form closed over it; the panel is still open
        } else {
            b.Load(base + "/userData");
            b.Write(base + "/userData", {{"money", 580}, {"lvl", 3}, {"experience", 20}, {"nickname", "Ahead"}});
            b.Load(base + "/roomSetting");
            b.Write(base + "/roomSetting/colors", {{"roomColors", "6|1|0|:5|5|5|:0|0|0|:0|0|0|:0|0|0|"}});
            // This device's own writes are refused as older and take in B's record.
            rooms->PickColor(7, "floorStrip");
            RunSeconds(11);
            ASSERT_TRUE(Drained());
            ASSERT_TRUE(Until([&] { return stats->lvl == 3; }));
        }
        Step(2);
        EXPECT_EQ(Shown("TurtleLvl"), step.lvl);
        EXPECT_EQ(Shown("PanelLvl"), step.lvl);
        EXPECT_FLOAT_EQ(Get<engine::Image>("ExperienceFill")->FillAmount(), step.fill);
        EXPECT_EQ(Shown("CoinsForAdd"), step.adCoins);
        EXPECT_EQ(Shown("MoneyText"), step.money);
        EXPECT_TRUE(engine.Find("LvlPanel")->ActiveSelf());
        EXPECT_EQ(rooms->background->color, rooms->colors[step.background]);
    }
    EXPECT_EQ(store->GetString(keys::kOwnedIDs), "0|3|9");
}

TEST_F(CloudSaveTest, AWearableWonWhileTheListIsOnItsWayIsKept) {
    Save();
    StartOnline();
    const std::string uid = MakeAccount("kept@example.com", "Kept",
                                        [&](const std::string& id) { Operator("users/" + id + "/inventory/wear", "0|3"); });
    SignIn("kept@example.com");
    ASSERT_TRUE(Until([&] { return pet::WearData::ownedIDs == "0|3"; }));
    // The level-up draw asks for the list and wins a wearable before the answer is back.
    Services().SetFaults({.latencySeconds = 0.3});
    engine::LogCapture log;
    pet::WearData::LoadData();
    pet::WearData::UnlockNewItem(5);
    ASSERT_TRUE(Until([&] {
        const auto l = log.Texts(engine::LogLevel::Message);
        return std::count(l.begin(), l.end(), online::DebugLines::kReadAnswered) >= 1;
    }));
    EXPECT_EQ(pet::WearData::ownedIDs, "0|3|5");
    EXPECT_EQ(store->GetString(keys::kOwnedIDs), "0|3|5");
    Services().SetFaults({});
    ASSERT_TRUE(Until([&] { return Cloud("users/" + uid + "/inventory/wear") == "0|3|5"; }));
}

TEST_F(CloudSaveTest, ARecordOfTheWrongShapeChangesNothingAndWarnsOnce) {
    struct Row {
        const char* what;
        const char* path;  // under users/{uid}/
        nlohmann::json value;
    };
    const Row rows[] = {
        {"text for coins", "userData", {{"money", "lots"}, {"lvl", 2}, {"experience", 1}, {"nickname", "Kept"}}},
        {"negative coins", "userData", {{"money", -5}, {"lvl", 2}, {"experience", 1}, {"nickname", "Kept"}}},
        {"a level in pieces", "userData", {{"money", 5}, {"lvl", 2.5}, {"experience", 1}, {"nickname", "Kept"}}},
        {"a room text that does not parse", "roomSetting/colors", {{"roomColors", "3|x|1|"}}},
        {"a room with too few parts", "roomSetting/colors", {{"roomColors", "3|1|"}}},
        {"a room record that is a number", "roomSetting/colors", 12},
        {"a wear list of words", "inventory/wear", "0|hat"},
    };
    Save(60, 60, 100, 1);
    StartOnline();
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string email = "kept" + std::to_string(n++) + "@example.com";
        const std::string uid = MakeAccount(email, "Kept" + std::to_string(n));
        Operator("users/" + uid + "/" + row.path, row.value);
        pet::Stats::money = 100;
        stats->lvl = 1;
        store->SetInt(keys::RoomPart(0, "background"), 6);
        store->SetString(keys::kOwnedIDs, "0|1");
        pet::WearData::ownedIDs = "0|1";
        engine::LogCapture log;
        SignIn(email);
        // The user record, the rooms, then the wear list: every load answered.
        ASSERT_TRUE(Until([&] {
            const auto l = log.Texts(engine::LogLevel::Message);
            return std::count(l.begin(), l.end(), online::DebugLines::kReadAnswered) == 3;
        }));
        EXPECT_EQ(pet::Stats::money, 100);
        EXPECT_EQ(stats->lvl, 1);
        EXPECT_EQ(store->GetInt(keys::RoomPart(0, "background")), 6);
        EXPECT_EQ(pet::WearData::ownedIDs, "0|1");
        const auto warnings = log.Texts(engine::LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("users/" + uid + "/" + row.path), std::string::npos) << warnings[0];
        Click("AccountButton");  // signs out for the next row
        Click("SignOutYes");
    }
}

TEST_F(CloudSaveTest, AFailedWriteIsSentAgainWhenTheServiceAnswersAndAfterARestart) {
    Save(60, 60, 100, 1);
    StartOnline();
    const std::string uid = MakeAccount("kept@example.com", "Kept");
    SignIn("kept@example.com");
    // Clears what the sign-in itself queued, so the entries counted during the outage come from
    // the changes made below.
    ASSERT_TRUE(Drained());
    // The service goes away: every write fails for now.
    Services().SetFaults({.failureRate = 1.0, .failureCode = engine::ServiceErrorCode::Network});
    pet::Stats::money = 900;
    rooms->PickColor(5, "floor");
    RunSeconds(11);
    const auto& line = FirebaseManager::Writes()->Entries();
    // Stops the test before the two indexed reads if the queue is shorter. The colour pick is
    // queued at once and the balance later by the periodic write, hence the order.
    ASSERT_EQ(line.size(), 2u);
    EXPECT_EQ(line[0].path, "users/" + uid + "/roomSetting/colors");
    EXPECT_EQ(line[1].path, "users/" + uid + "/userData");
    pet::Stats::money = 950;
    // Time for another periodic write. It carries 950 and takes the place of the waiting 900, so
    // there are still two entries.
    RunSeconds(10);
    ASSERT_EQ(FirebaseManager::Writes()->Entries().size(), 2u) << "a later write of a path replaces the unsent one";

    // It comes back: the line drains in order.
    Services().SetFaults({});
    ASSERT_TRUE(Drained());
    EXPECT_EQ(Cloud("users/" + uid + "/userData/money"), 950);

    // Down again, and the game closes before the service is back.
    Services().SetFaults({.failureRate = 1.0, .failureCode = engine::ServiceErrorCode::Network});
    rooms->PickColor(2, "floorStrip");
    RunSeconds(1);
    ASSERT_FALSE(FirebaseManager::Writes()->Entries().empty());
    // The queue has to be in the save while writes are still unsent, since a closed game has
    // nothing else to resume from.
    EXPECT_NE(store->GetString(keys::kCloudOutbox), "");
    // The next run of the game reads the line from the save and sends it once the service answers.
    Services().SetFaults({});
    // A second queue object plays the part of the next run. Load fills it from the save, Attach
    // gives it the database, and Pump then starts sending for this user.
    online::CloudWrites reopened;
    reopened.Load();
    ASSERT_EQ(reopened.Entries().size(), FirebaseManager::Writes()->Entries().size());
    reopened.Attach(&Services().Database());
    reopened.Pump(uid, 100.0f);
    ASSERT_TRUE(Until([&] { return reopened.Entries().empty(); }));
    const std::string colors = Cloud("users/" + uid + "/roomSetting/colors")["roomColors"];
    // The floor's 5 comes from the first outage and the strip's 2 from the second, while the
    // background was never picked and stays 0.
    EXPECT_EQ(colors.substr(0, colors.find(':')), "0|5|2|");
}

TEST_F(CloudSaveTest, ProgressMadeWhileTheServiceWasAwaySurvivesTheNextSignIn) {
    Save(60, 60, 100, 1);
    StartOnline();
    const std::string uid = MakeAccount("kept@example.com", "Kept", [&](const std::string& id) {
        Operator("users/" + id + "/userData", {{"money", 100}, {"lvl", 1}, {"experience", 0}, {"nickname", "Kept"}});
    });
    SignIn("kept@example.com");
    Services().SetFaults({.failureRate = 1.0, .failureCode = engine::ServiceErrorCode::Unavailable});
    pet::Stats::money = 1234;
    RunSeconds(11);
    // The test depends on this: with no write waiting, the reload would rightly take the cloud's
    // 100 coins and the check for 1234 would mean nothing.
    ASSERT_TRUE(FirebaseManager::Writes()->HasPending(uid));
    // The service is back, and the scene loads again (back from a minigame) before the unsent
    // record's next try: the start-up loads the cloud record with that write still waiting.
    Services().SetFaults({});
    engine.LoadScene(0);
    Step(3);
    ASSERT_TRUE(Until([&] { return ButtonLabel() == "sign out"; }));
    RunSeconds(1);
    EXPECT_EQ(pet::Stats::money, 1234) << "the older cloud record must not replace unsent progress";
    EXPECT_EQ(Cloud("users/" + uid + "/userData/money"), 1234);
}

// Device A is this game, device B another one of the same player. Both start from 100 coins at
// level 2; A earns 50 and reaches level 3, B earns 250. Whatever the order they reach the cloud
// in, neither device's coins are lost and both end with the higher level.
TEST_F(CloudSaveTest, TwoDevicesOfOnePlayerKeepEachOthersProgressInEveryOrder) {
    enum class Order { AThenB, BThenA, BothOffline };
    const struct {
        const char* what;
        Order order;
    } cases[] = {
        {"A syncs, then B plays online", Order::AThenB},
        {"B syncs while A is offline", Order::BThenA},
        {"both offline, A back first", Order::BothOffline},
    };
    Save(60, 60, 100, 2);
    StartOnline();
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string email = "two" + std::to_string(n++) + "@example.com";
        const std::string nick = "Two" + std::to_string(n);
        std::string record;
        const std::string uid = MakeAccount(email, nick, [&](const std::string& id) {
            record = "users/" + id + "/userData";
            Operator(record, {{"money", 100}, {"lvl", 2}, {"experience", 10}, {"nickname", nick}});
        });
        SignIn(email);
        ASSERT_EQ(pet::Stats::money, 100);
        pet::Stats* st = pet::Stats::Instance();
        OtherDevice b(cloudDir / "cloud.db", uid, nick);
        b.Load(record);

        // A plays away from the service: the record and a coin write wait in its line.
        Offline();
        pet::Stats::money = 150;
        st->lvl = 3;
        st->experience = 5;
        RunSeconds(11);
        DatabaseManager::WriteMoney(150);
        ASSERT_TRUE(FirebaseManager::Writes()->HasPending(uid));
        const nlohmann::json bPlayed = {{"money", 350}, {"lvl", 2}, {"experience", 80}, {"nickname", nick}};
        if (c.order == Order::BThenA) b.Write(record, bPlayed);
        Online();
        ASSERT_TRUE(Drained());
        if (c.order == Order::AThenB) {
            b.Load(record);  // B starts after A synced: it loads A's record and plays on from it
            b.Write(record, {{"money", 400}, {"lvl", 3}, {"experience", 5}, {"nickname", nick}});
        }
        if (c.order == Order::BothOffline) b.Write(record, bPlayed);
        // A loads again (back from a minigame, or the next launch).
        engine.LoadScene(0);
        Step(3);
        ASSERT_TRUE(Until([&] { return ButtonLabel() == "sign out"; }));
        ASSERT_TRUE(Until([&] { return !DatabaseManager::Instance() || pet::Stats::money == 400; }));
        const nlohmann::json cloudRecord = Cloud(record);
        EXPECT_EQ(cloudRecord["money"], 400) << cloudRecord.dump();
        EXPECT_EQ(cloudRecord["lvl"], 3);
        EXPECT_EQ(cloudRecord["experience"], 5);
        EXPECT_EQ(pet::Stats::money, 400);
        st = pet::Stats::Instance();  // the scene's own, after the load
        EXPECT_EQ(st->lvl, 3);
        b.Load(record);
        EXPECT_EQ(b.seen["money"], 400) << "B loads the same";
        Click("AccountButton");  // signs out for the next case
        Click("SignOutYes");
        st->lvl = 2;
        st->experience = 10;
        pet::Stats::money = 100;
    }
}

TEST_F(CloudSaveTest, AnOtherDevicesWearablesAndRoomColoursSurviveThisDevicesUnsentOnes) {
    Save(60, 60, 100, 1);
    StartOnline();
    std::string base;
    const std::string uid = MakeAccount("rooms@example.com", "Rooms", [&](const std::string& id) {
        Operator("users/" + id + "/inventory/wear", "0|3");
        base = "users/" + id;
    });
    // Every room part at its first colour, as both devices start.
    const std::string first = online::RoomData::GetRoomColors(4, {"background", "floor", "floorStrip"});
    Operator(base + "/roomSetting/colors", {{"roomColors", first}});
    SignIn("rooms@example.com");
    ASSERT_TRUE(Until([&] { return pet::WearData::ownedIDs == "0|3"; }));
    OtherDevice b(cloudDir / "cloud.db", uid, "Rooms");
    b.Load(base + "/inventory");
    b.Write(base + "/inventory/wear", "0|3|8");
    b.Load(base + "/roomSetting");
    std::string bRooms = first;
    bRooms.replace(0, 1, "6");  // B paints room 0's background
    b.Write(base + "/roomSetting/colors", {{"roomColors", bRooms}});
    // A, offline, wins a wearable and paints room 0's floor.
    Offline();
    pet::WearData::UnlockNewItem(5);
    rooms->PickColor(7, "floor");
    Online();
    ASSERT_TRUE(Drained());
    EXPECT_EQ(Cloud(base + "/inventory/wear"), "0|3|8|5");
    EXPECT_EQ(pet::WearData::ownedIDs, "0|3|8|5") << "A owns B's wearable too";
    EXPECT_EQ(store->GetString(keys::kOwnedIDs), "0|3|8|5");
    const std::string colors = Cloud(base + "/roomSetting/colors")["roomColors"];
    EXPECT_EQ(colors.substr(0, colors.find(':')), "6|7|" + std::to_string(store->GetInt(keys::RoomPart(0, "floorStrip"))) + "|");
    EXPECT_EQ(store->GetInt(keys::RoomPart(0, "background")), 6) << "A shows B's background";
    EXPECT_EQ(store->GetInt(keys::RoomPart(0, "floor")), 7);
}

// The run's score was sent while the player's entry could not be read, so it was compared with
// nothing: a worse run must not lower the best entry, however late it reaches the cloud.
TEST_F(CloudSaveTest, AWorseRunNeverLowersTheBestRankingEntry) {
    Save();
    StartOnline();
    MakeAccount("ranked@example.com", "Ranked", [&](const std::string&) { Operator("scoreboards/JumpUp/Ranked", 10); });
    SignIn("ranked@example.com");
    // The ranking writes in the line (the periodic record write may wait there too while offline).
    const auto line = [] {
        std::vector<online::CloudWrites::Entry> scores;
        for (const auto& e : FirebaseManager::Writes()->Entries())
            if (e.path.starts_with("scoreboards/")) scores.push_back(e);
        return scores;
    };
    Offline();
    engine::LogCapture log;
    DatabaseManager::UpdateLeaderboard("JumpUp", 2);
    RunSeconds(1);
    ASSERT_EQ(line().size(), 1u);
    Online();
    ASSERT_TRUE(Drained());
    EXPECT_EQ(Cloud("scoreboards/JumpUp/Ranked"), 10) << "the cloud refuses the lower score";
    EXPECT_TRUE(log.Texts(engine::LogLevel::Warning).empty()) << "and the line drops it as an answer, not a fault";

    // In the line, a later lower score leaves an unsent higher one alone.
    Offline();
    DatabaseManager::UpdateLeaderboard("JumpUp", 14);
    DatabaseManager::UpdateLeaderboard("JumpUp", 12);
    RunSeconds(1);
    ASSERT_EQ(line().size(), 1u);
    EXPECT_EQ(line()[0].value, 14);
    // The entry read back (the next run's start) shows 20 from another device: 14 is not worth sending.
    Operator("scoreboards/JumpUp/Ranked", 20);
    Online();
    std::string entry = "<none>";
    pet::Account::Current()->ReadEntry("JumpUp", [&](const std::string* e) { entry = e ? *e : "<absent>"; });
    ASSERT_TRUE(Until([&] { return entry != "<none>"; }));
    EXPECT_EQ(entry, "20");
    EXPECT_TRUE(line().empty());
    ASSERT_TRUE(Drained());
    EXPECT_EQ(Cloud("scoreboards/JumpUp/Ranked"), 20);
    DatabaseManager::UpdateLeaderboard("JumpUp", 19);
    EXPECT_TRUE(line().empty()) << "a score below the one the player holds is not even queued";
    DatabaseManager::UpdateLeaderboard("JumpUp", 21);
    ASSERT_TRUE(Drained());
    EXPECT_EQ(Cloud("scoreboards/JumpUp/Ranked"), 21);
}

TEST_F(CloudSaveTest, LoadingTheHomeSceneAgainRepeatsTheVersionCheckAndTheLoad) {
    Save();
    StartOnline();
    MakeAccount("kept@example.com", "Kept");
    SignIn("kept@example.com");
    engine::LogCapture log;
    engine.LoadScene(0);
    Step(2);
    ASSERT_TRUE(Until([&] { return ButtonLabel() == "sign out"; }));
    // The user record, the rooms and then the wear list: all three answered before signing out.
    ASSERT_TRUE(Until([&] {
        const auto l = log.Texts(engine::LogLevel::Message);
        return std::count(l.begin(), l.end(), online::DebugLines::kReadAnswered) == 3;
    }));
    const auto lines = log.Texts(engine::LogLevel::Message);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), online::DebugLines::kVersionAsked), 1);
    EXPECT_GE(std::count(lines.begin(), lines.end(), online::DebugLines::kRoomsLoaded), 1);
    EXPECT_EQ(Shown("Nickname"), "Kept");
    // Signed out, only the version check is repeated.
    Click("AccountButton");
    Click("SignOutYes");
    RunSeconds(1);
    log.Clear();
    engine.LoadScene(0);
    ASSERT_TRUE(Until([&] {
        const auto l = log.Texts(engine::LogLevel::Message);
        return std::count(l.begin(), l.end(), online::DebugLines::kVersionAsked) >= 1;
    }));
    RunSeconds(1);
    const auto after = log.Texts(engine::LogLevel::Message);
    EXPECT_EQ(std::count(after.begin(), after.end(), online::DebugLines::kVersionAsked), 1);
    EXPECT_EQ(std::count(after.begin(), after.end(), online::DebugLines::kReadAnswered), 0);
    // The forms of the new scene are the ones the manager fills.
    SignInForm("kept@example.com", "wrong-pass");
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Shown("WarningLogin"), "Wrong Password");
}

TEST_F(CloudSaveTest, TheUpdatePanelShowsForAnyOtherVersion) {
    struct Row {
        std::string published;
        bool panel;
    };
    const std::string mine = engine::Application::Version();
    // The panel depends on the versions being different, not on which is newer. The second row
    // swaps the last character, so a 3 becomes 9 and a 9 becomes 8, and the third only adds a
    // character.
    const Row rows[] = {
        {mine, false},
        {mine.substr(0, mine.size() - 1) + (mine.back() == '9' ? '8' : '9'), true},
        {mine + "1", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.published);
        Save();
        StartOnline();
        auto* settings = online::AplicationsSettings::Instance();
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->CurrentVersion(), mine);
        settings->CheckVersions(row.published);
        EXPECT_EQ(settings->updatePanel->ActiveSelf(), row.panel);
        // Started after CheckVersions, so the one message expected when the panel shows is the
        // click's own.
        engine::LogCapture log;
        Click("UpdateButton");
        if (row.panel) {
            const auto lines = log.Texts(engine::LogLevel::Message);
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find("nothing to open"), std::string::npos);
        }
        engine.LoadScene(0);
        Step(2);
    }
}

TEST_F(CloudSaveTest, AnAccountWithoutANicknameIsAskedForOneAndRanksOnlyOnceItHasIt) {
    Save();
    StartOnline();
    auto created = Services().Auth().CreateUserWithEmailAndPasswordAsync("nameless@example.com", "turtle-pass");
    ASSERT_TRUE(Until([&] { return created.IsCompleted(); }));
    Services().Auth().SignOut();
    SignInForm("nameless@example.com", "turtle-pass");
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(Until([&] { return FirebaseManager::Instance()->forms->nickname.root->ActiveInHierarchy(); }));
    DatabaseManager::UpdateLeaderboard("JumpUp", 40);
    const auto& line = FirebaseManager::Writes()->Entries();
    EXPECT_TRUE(std::none_of(line.begin(), line.end(), [](const auto& e) { return e.path.starts_with("scoreboards"); }))
        << "no ranking entry without a nickname";
    MakeAccount("other@example.com", "Taken");
    auto again = Services().Auth().SignInWithEmailAndPasswordAsync("nameless@example.com", "turtle-pass");
    ASSERT_TRUE(Until([&] { return again.IsCompleted(); }));
    Type("NicknameField", "Taken");
    Click("NicknameButton");
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Shown("WarningNickname"), "nickname already in use");
    Type("NicknameField", "Named");
    Click("NicknameButton");
    ASSERT_TRUE(Settled());
    EXPECT_EQ(FirebaseManager::Instance()->forms->warningNicknameText->text, "");
    EXPECT_FALSE(FirebaseManager::Instance()->forms->panel->ActiveSelf()) << "the form closes once the name is set";
    EXPECT_EQ(FirebaseManager::CurrentUser()->displayName, "Named");
    EXPECT_EQ(Shown("Nickname"), "Named");
    DatabaseManager::UpdateLeaderboard("JumpUp", 40);
    ASSERT_TRUE(Drained());
    EXPECT_EQ(Cloud("scoreboards/JumpUp/Named"), 40);
    EXPECT_EQ(Cloud("nicknames/" + Uid()), "Named");
}

TEST_F(CloudSaveTest, RankingsReadTheTopTenAndThePlayersEntry) {
    Save();
    StartOnline();
    for (int i = 0; i < 12; ++i) {
        const std::string name = "P" + std::to_string(i);
        MakeAccount("p" + std::to_string(i) + "@example.com", name,
                    [&](const std::string&) { Operator("scoreboards/JumpUp/" + name, i * 10); });
    }
    SignIn("p3@example.com");
    std::vector<std::pair<std::string, double>> top;
    bool answered = false;
    pet::Account::Current()->ReadTopTen("JumpUp", [&](const auto& rows) {
        top = rows;
        answered = true;
    });
    std::string entry = "<none>";
    pet::Account::Current()->ReadEntry("JumpUp", [&](const std::string* e) { entry = e ? *e : "<absent>"; });
    ASSERT_TRUE(Until([&] { return answered && entry != "<none>"; }));
    ASSERT_EQ(top.size(), 10u);
    EXPECT_EQ(top.front(), (std::pair<std::string, double>{"P2", 20}));
    EXPECT_EQ(top.back(), (std::pair<std::string, double>{"P11", 110}));
    EXPECT_EQ(entry, "30");
}

}  // namespace

namespace {

// A signed-in run's result goes into the line as its proof, never as a ranking write; a proof of
// another player, or a result without one, is not sent at all. The embedded cloud replays no
// runs: it refuses the proof for good, and the line lets it go.
TEST_F(CloudSaveTest, ARunsResultIsLinedUpAsItsProofAndOnlyThePlayersOwn) {
    Save();
    StartOnline();
    const std::string uid = MakeAccount("runner@example.com", "Runner");
    SignIn("runner@example.com");
    ASSERT_TRUE(Drained());
    const auto lined = [] {
        std::vector<std::string> paths;
        for (const auto& e : FirebaseManager::Writes()->Entries())
            if (!e.path.starts_with("users/")) paths.push_back(e.path);
        return paths;
    };
    Offline();
    pet::Account* account = pet::Account::Current();
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->Uid(), uid);
    account->SendRunResult({"JumpUp", 30.0f, nlohmann::json({{"uid", uid}, {"nonce", 7}, {"score", 30}}).dump()});
    account->SendRunResult({"JumpUp", 31.0f, nlohmann::json({{"uid", "someone-else"}, {"nonce", 8}}).dump()});
    account->SendRunResult({"JumpUp", 32.0f, ""});
    RunSeconds(1);
    EXPECT_EQ(lined(), (std::vector<std::string>{"runs/" + uid + "/7"}));
    engine::LogCapture log;
    Online();
    ASSERT_TRUE(Drained());
    EXPECT_TRUE(lined().empty());
    EXPECT_TRUE(Cloud("scoreboards/JumpUp").is_null()) << "no score enters a ranking from the game";
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), 1u) << "the refusal, once";
}

}  // namespace
