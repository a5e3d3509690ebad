/*
 * Moves the signed-in player's progress between the game and the cloud tree. The writing methods
 * build a path from the user's id or nickname and hand the value to FirebaseManager::Write, which
 * queues it. Loading is a chain: LoadUserData waits for the queue to drain, asks for userData and
 * starts LoadUserRoomData, whose answer starts LoadUserWear. The room and wear loads compare a
 * write counter from before the read with its value at the answer, so an answer older than a local
 * change is not applied. AdoptCloud is the second way in, used when another device has moved a
 * record on.
 */
#include "online/DatabaseManager.h"

#include "foundation/SaveKeys.h"
#include "online/AplicationsSettings.h"
#include "online/DebugLines.h"
#include "online/FirebaseManager.h"
#include "online/LoginPanelUI.h"
#include "online/RecordMerge.h"
#include "online/RoomData.h"
#include "online/UserData.h"
#include "pet/Stats.h"
#include "pet/WearData.h"
#include "platform/core/Log.h"
#include "platform/storage/SaveStore.h"

#include <charconv>
#include <regex>

namespace online {

using engine::DataSnapshot;
using engine::Log;
using engine::Ref;
using engine::Task;

namespace {

std::string UserPath(const std::string& uid, const std::string& rest) { return "users/" + uid + "/" + rest; }

void Malformed(const std::string& path) {
    engine::LogWarning("The cloud record at " + path + " is not one this game writes; nothing was changed");
}

// Ids in digits joined by '|': "3|12|7" matches, while "", "3|" and "|3" do not, since regex_match
// needs the whole text to fit. The pattern is static because building a regex is costly.
bool WearList(const std::string& text) {
    static const std::regex list("[0-9]+(\\|[0-9]+)*");
    return std::regex_match(text, list);
}

// What this device now knows of the cloud: the base of its next writes of that record.
void Seen(const std::string& path, const engine::DataSnapshot& snapshot) {
    // With no manager there is no line to tell, and the reading leaves no base behind.
    if (CloudWrites* writes = FirebaseManager::Writes()) writes->Seen(path, snapshot.Value(), snapshot.Revision());
}

}  // namespace

// The home scene's rooms are made, and registered, before this manager.
void DatabaseManager::OnCreate() {
    foundation::StaticInstance<DatabaseManager>::OnCreate();
    // Fills maxRoomID and roomParts, from which the room reads and writes below take their
    // dimensions. Without the callback both keep the values they already have.
    if (readRooms) readRooms(maxRoomID, roomParts);
}

void DatabaseManager::OnStart() {
    // The timer can run from the start, with nobody signed in yet: UpdateUserData checks for a
    // user on each call.
    CallRepeating([this] { UpdateUserData(); }, 5.0f, 10.0f);
}

// The name becomes one segment of a ranking path, so a '/' would split it: "a/b" would address b
// below a. Bytes are read as unsigned so that UTF-8 letters, 0x80 and up, pass; as signed chars
// they would be negative and fail the test against 0x20.
bool DatabaseManager::UsableNickname(const std::string& nickname) {
    if (nickname.empty()) return false;
    for (unsigned char c : nickname)
        if (c == '/' || c < 0x20 || c == 0x7f) return false;
    return nickname != "." && nickname != "..";
}

// Replaces the whole user record with the live values. It sends nothing while a load is pending or
// when the scene has no Stats, as level and experience would have no source.
void DatabaseManager::UpdateUserData() {
    auto user = FirebaseManager::CurrentUser();
    if (!user || loadingUser_) return;
    pet::Stats* stats = pet::Stats::Instance();
    if (!stats) return;
    const UserData data(pet::Stats::money, stats->lvl, stats->experience, user->displayName);
    FirebaseManager::Write(UserPath(user->userId, "userData"), data.ToJson());
}

void DatabaseManager::UpdateUserRoomData() {
    auto user = FirebaseManager::CurrentUser();
    if (!user) return;
    const RoomData data(RoomData::GetRoomColors(maxRoomID, roomParts));
    const nlohmann::json json = data.ToJson();
    Log(json.dump() + DebugLines::kRoomsSent);
    // Raised before the write, so that a room read already on its way finds the counter changed
    // and leaves the new colours alone.
    ++roomWrites_;
    FirebaseManager::Write(UserPath(user->userId, "roomSetting/colors"), json);
}

void DatabaseManager::UpdateUserWearData() {
    auto user = FirebaseManager::CurrentUser();
    if (!user) return;
    ++wearWrites_;
    FirebaseManager::Write(UserPath(user->userId, "inventory/wear"), pet::WearData::ownedIDs);
}

// Sends the balance alone, as a child of the user record. It needs neither Stats nor an instance
// of this class, unlike UpdateUserData.
void DatabaseManager::WriteMoney(float value) {
    auto user = FirebaseManager::CurrentUser();
    if (!user) return;
    FirebaseManager::Write(UserPath(user->userId, "userData/money"), value);
}

void DatabaseManager::LoadUserData() {
    auto user = FirebaseManager::CurrentUser();
    FirebaseManager* manager = FirebaseManager::Instance();
    if (!user || !manager || !manager->dbReference) return;
    const std::string uid = user->userId;
    // Raised before the wait for the line, not just before the read, so the periodic write adds
    // nothing to the line that has to drain first.
    loadingUser_ = true;
    Ref<DatabaseManager> self(this);
    // Changes made while the service was away go first; the record read after them is the
    // player's newest.
    manager->Writes()->WhenDrained(uid, [self, uid] {
        // The wait can be long, so the objects and the user are looked up afresh. If one player
        // asked for the load and another is signed in once the line is empty, the ids differ and
        // nothing is read.
        DatabaseManager* db = self.Get();
        FirebaseManager* m = FirebaseManager::Instance();
        auto now = FirebaseManager::CurrentUser();
        if (!db || !m || !m->dbReference || !now || now->userId != uid) {
            // No read follows on this path to lower the flag, and while it stays up UpdateUserData
            // sends nothing.
            if (db) db->loadingUser_ = false;
            return;
        }
        const std::string path = UserPath(uid, "userData");
        Task<DataSnapshot> read = m->dbReference->Child(path).GetValueAsync();
        // Started without waiting for the user record: both reads are under way together and may
        // answer in either order.
        db->LoadUserRoomData();
        read.ContinueWith([self, path](const Task<DataSnapshot>& t) {
            // Lowered ahead of the early return below, so that the periodic write resumes after a
            // failed read too.
            if (DatabaseManager* loader = self.Get()) loader->loadingUser_ = false;
            Log(DebugLines::kReadAnswered);
            if (t.IsFaulted()) {
                Log(DebugLines::kReadFailed);
                return;
            }
            if (t.Result().Exists()) {
                if (auto data = UserData::FromJson(t.Result().Value())) {
                    pet::Stats::money = data->money;
                    TakeProgress(data->lvl, data->experience);
                    // Told only once the record was understood and taken in. A malformed one must
                    // not become the base of later writes.
                    Seen(path, t.Result());
                } else {
                    Malformed(path);
                }
            } else {
                // That there is no record is also knowledge of the cloud, and the first write of a
                // new account builds on it.
                Seen(path, t.Result());
            }
            // Reached for a missing or malformed record as well, as the player is signed in either
            // way; a failed read has returned above.
            if (LoginPanelUI* panel = LoginPanelUI::Instance()) panel->LogIn();
        });
    });
}

void DatabaseManager::LoadUserRoomData() {
    auto user = FirebaseManager::CurrentUser();
    FirebaseManager* manager = FirebaseManager::Instance();
    if (!user || !manager || !manager->dbReference) return;
    const std::string path = UserPath(user->userId, "roomSetting/colors");
    Ref<DatabaseManager> self(this);
    // If this is 3 and a colour is picked before the answer, roomWrites_ is 4 by then, and the
    // answer is neither applied nor passed to Seen.
    const int writesBefore = roomWrites_;
    manager->dbReference->Child(path).GetValueAsync().ContinueWith([self, path, writesBefore](const Task<DataSnapshot>& t) {
        Log(DebugLines::kReadAnswered);
        if (t.IsFaulted()) {
            Log(DebugLines::kReadFailed);
            return;
        }
        DatabaseManager* db = self.Get();
        if (!db) return;
        // An account that never picked a colour has no room record: its rooms stay as they are.
        if (!t.Result().Exists() && writesBefore == roomWrites_) Seen(path, t.Result());
        if (t.Result().Exists() && writesBefore == roomWrites_) {
            const auto rooms = RoomData::Parse(t.Result().Value(), db->maxRoomID, db->roomParts.size());
            if (!rooms) {
                Malformed(path);
            } else {
                engine::SaveStore& store = engine::SaveStore::Current();
                // Relies on Parse having accepted the record first: get throws when the value is
                // not a string.
                const std::string text = t.Result().Value()["roomColors"].get<std::string>();
                std::size_t from = 0;
                // Walks the text in step with the parsed rooms, one stretch between colons for
                // each. For "ab:cd" the first pass logs "ab" and sets from to 3; the second finds
                // no colon, logs "cd" and sets from to 5, the text's size. It must not go past
                // that, because substr throws beyond the end.
                for (std::size_t i = 0; i < rooms->size(); ++i) {
                    const std::size_t colon = text.find(':', from);
                    Log(text.substr(from, colon == std::string::npos ? std::string::npos : colon - from));
                    from = colon == std::string::npos ? text.size() : colon + 1;
                    for (std::size_t j = 0; j < db->roomParts.size(); ++j) {
                        const std::string key = foundation::SaveKeys::RoomPart(static_cast<int>(i), db->roomParts[j]);
                        store.SetInt(key, (*rooms)[i][j]);
                        Log(std::to_string(store.GetInt(key)));
                    }
                }
                if (db->repaintRoom) db->repaintRoom();
                Seen(path, t.Result());
            }
        }
        Log(DebugLines::kRoomsLoaded);
        // Follows whether the rooms were applied, missing, malformed or outdated.
        LoadUserWear();
    });
}

void DatabaseManager::LoadUserWear() {
    auto user = FirebaseManager::CurrentUser();
    FirebaseManager* manager = FirebaseManager::Instance();
    if (!user || !manager || !manager->dbReference) return;
    const std::string path = UserPath(user->userId, "inventory/wear");
    // The counter and the list are static, so the callback needs no reference to this manager and
    // still works once the scene has gone.
    const int writesBefore = wearWrites_;
    manager->dbReference->Child(path).GetValueAsync().ContinueWith([path, writesBefore](const Task<DataSnapshot>& t) {
        Log(DebugLines::kReadAnswered);
        if (t.IsFaulted()) {
            Log(DebugLines::kReadFailed);
            return;
        }
        if (writesBefore != wearWrites_) return;
        if (!t.Result().Exists()) return Seen(path, t.Result());
        const nlohmann::json& v = t.Result().Value();
        if (!v.is_string() || !WearList(v.get<std::string>())) {
            Malformed(path);
            return;
        }
        pet::WearData::ownedIDs = v.get<std::string>();
        // The draw and the wardrobe read the list from the save: keeping the old one there would
        // let the next unlock send a shorter list over the cloud's.
        engine::SaveStore::Current().SetString(foundation::SaveKeys::kOwnedIDs, pet::WearData::ownedIDs);
        Log(pet::WearData::ownedIDs);
        Seen(path, t.Result());
    });
}

// Without Stats this does nothing; a caller that must keep the values in that case has to store
// them itself, as AdoptCloud does.
void DatabaseManager::TakeProgress(int lvl, float experience) {
    pet::Stats* stats = pet::Stats::Instance();
    if (!stats) return;
    stats->lvl = lvl;
    stats->experience = experience;
    stats->ShowProgress();
}

// Changes local state only and sends nothing. The last segment of the record's path picks the
// branch: "users/U/inventory" gives "inventory", and a name not handled here changes nothing. Each
// branch checks the cloud's values before storing them, as base may be null and cloud may hold
// anything.
void DatabaseManager::AdoptCloud(const std::string& record, const nlohmann::json& base, const nlohmann::json& cloud) {
    namespace keys = foundation::SaveKeys;
    engine::SaveStore& store = engine::SaveStore::Current();
    pet::Stats* stats = pet::Stats::Instance();
    const std::string name = record.substr(record.rfind('/') + 1);
    if (name == "userData") {
        // Outside the home scene the save holds the balance; there the two agree.
        if (auto coins = RecordMerge::Number(cloud, "money")) {
            const float live = stats ? pet::Stats::money : store.GetFloat(keys::kMoney);
            // A negative balance rejects the whole record: the level and experience below are not
            // taken either.
            if (*coins < 0.0f) return;
            pet::Stats::money = RecordMerge::Coins(live, RecordMerge::Number(base, "money"), *coins);
            store.SetFloat(keys::kMoney, pet::Stats::money);
        }
        const auto lvl = RecordMerge::Level(cloud);
        const auto experience = RecordMerge::Number(cloud, "experience");
        if (!lvl || !experience || *experience < 0.0f) return;
        const int liveLvl = stats ? stats->lvl : store.GetInt(keys::kLvl);
        const float liveExperience = stats ? stats->experience : store.GetFloat(keys::kExperience);
        // Level and experience are taken as a pair or not at all. When the cloud is not further
        // on, the local pair stays.
        if (!RecordMerge::CloudFurther(liveLvl, liveExperience, *lvl, *experience)) return;
        TakeProgress(*lvl, *experience);
        // Stored as well as shown, because without Stats the save is the sole holder of these
        // values.
        store.SetInt(keys::kLvl, *lvl);
        store.SetFloat(keys::kExperience, *experience);
    } else if (name == "inventory") {
        const auto wear = RecordMerge::Text(cloud, "/wear");
        if (!wear || !WearList(*wear)) return;
        pet::WearData::ownedIDs = RecordMerge::Wear(pet::WearData::ownedIDs, *wear);
        store.SetString(keys::kOwnedIDs, pet::WearData::ownedIDs);
    } else if (name == "roomSetting") {
        DatabaseManager* db = Instance();
        // Without an instance the rooms still have to be merged, so 4 must match the default of
        // maxRoomID in the class.
        const int maxRoomID = db ? db->maxRoomID : 4;
        const std::vector<std::string> parts =
            db ? db->roomParts : std::vector<std::string>(std::begin(keys::kRoomParts), std::end(keys::kRoomParts));
        const auto colors = RecordMerge::Text(cloud, "/colors/roomColors");
        if (!colors) return;
        const std::string merged =
            RecordMerge::Rooms(RoomData::GetRoomColors(maxRoomID, parts), RecordMerge::Text(base, "/colors/roomColors"), *colors);
        // The merged text passes through the same parser as a loaded record. If it does not fit
        // the room and part counts, nothing is stored.
        const auto rooms = RoomData::Parse(RoomData(merged).ToJson(), maxRoomID, parts.size());
        if (!rooms) return;
        for (std::size_t i = 0; i < rooms->size(); ++i)
            for (std::size_t j = 0; j < parts.size(); ++j)
                store.SetInt(keys::RoomPart(static_cast<int>(i), parts[j]), (*rooms)[i][j]);
        if (db && db->repaintRoom) db->repaintRoom();
    }
}

// Both names are segments of the path, so both must pass the nickname check. Score S of N in
// ranking R goes to "scoreboards/R/N".
void DatabaseManager::UpdateLeaderboard(const std::string& leaderboardname, float score) {
    auto user = FirebaseManager::CurrentUser();
    if (!user) return;
    // Entries are kept under the nickname: an account without one waits until it has one.
    if (!UsableNickname(user->displayName) || !UsableNickname(leaderboardname)) return;
    FirebaseManager::Write("scoreboards/" + leaderboardname + "/" + user->displayName, score);
}

void DatabaseManager::PostRunProof(const std::string& proof) {
    auto user = FirebaseManager::CurrentUser();
    if (!user) return;
    // Entries are kept under the nickname: an account without one has no entry to rank.
    if (!UsableNickname(user->displayName)) return;
    // With exceptions off, unreadable text gives a discarded value, which is not an object and so
    // ends in the warning below. The is_object test has to come first, as value() throws on
    // anything else.
    nlohmann::json value = nlohmann::json::parse(proof, nullptr, false);
    if (!value.is_object() || value.value("uid", std::string()) != user->userId || !value.contains("nonce")) {
        engine::LogWarning("A run's proof that is not the signed-in player's is not sent");
        return;
    }
    // The nonce may be an unsigned number or decimal text: 42 and "42" both give 42 and so the
    // same path. It refers into value, so it must be read before value is moved into the write.
    const nlohmann::json& nonce = value["nonce"];
    std::uint64_t n = 0;
    if (nonce.is_number_unsigned()) n = nonce.get<std::uint64_t>();
    else if (nonce.is_string()) {
        const std::string& s = nonce.get_ref<const std::string&>();
        std::from_chars(s.data(), s.data() + s.size(), n);
    }
    FirebaseManager::Write(CloudWrites::RunProofPath(user->userId, n), std::move(value));
}

// Needs no signed-in user, only the database. When the read fails or finds nothing, no version
// check is made.
void DatabaseManager::GetCurrentVersion() {
    FirebaseManager* manager = FirebaseManager::Instance();
    if (!manager || !manager->dbReference) return;
    Log(DebugLines::kVersionAsked);
    manager->dbReference->Child("version").GetValueAsync().ContinueWith([](const Task<DataSnapshot>& t) {
        if (!t.IsCompletedSuccessfully() || !t.Result().Exists()) return;
        Log(DebugLines::kVersionRead);
        const nlohmann::json& v = t.Result().Value();
        // A string is passed bare because dump() would put quotes around it; a number such as 2
        // becomes "2" through dump().
        if (AplicationsSettings* settings = AplicationsSettings::Instance())
            settings->CheckVersions(v.is_string() ? v.get<std::string>() : v.dump());
    });
}

}  // namespace online
