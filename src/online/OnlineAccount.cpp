/*
 * Answers the game's account calls by passing them to the session in FirebaseManager, the records
 * in DatabaseManager and the account button. It keeps no state of its own: each question about the
 * player asks for the current user afresh. The two board reads are asynchronous and hand their
 * result to a callback.
 */
#include "online/OnlineAccount.h"

#include "online/DatabaseManager.h"
#include "online/FirebaseManager.h"
#include "online/LoginPanelUI.h"
#include "platform/core/Log.h"

namespace online {

bool OnlineAccount::SignedIn() const { return FirebaseManager::CurrentUser().has_value(); }

std::string OnlineAccount::Nickname() const {
    auto u = FirebaseManager::CurrentUser();
    return u ? u->displayName : std::string();
}

std::string OnlineAccount::Uid() const {
    auto u = FirebaseManager::CurrentUser();
    return u ? u->userId : std::string();
}

void OnlineAccount::SignOut() {
    // The button's SignOut ends the session itself, so the manager is called directly only when
    // there is no button to repaint.
    if (LoginPanelUI* button = LoginPanelUI::Instance()) {
        button->SignOut();
    } else if (FirebaseManager* m = FirebaseManager::Instance()) {
        m->SignOut();
    }
}

void OnlineAccount::WriteMoney(float value) { DatabaseManager::WriteMoney(value); }

void OnlineAccount::UpdateUserRoomData() {
    if (DatabaseManager* db = DatabaseManager::Instance()) db->UpdateUserRoomData();
}

void OnlineAccount::UpdateUserWearData() { DatabaseManager::UpdateUserWearData(); }

void OnlineAccount::LoadUserWear() { DatabaseManager::LoadUserWear(); }

// Only the server writes a ranking, once it has replayed the run: a score goes up as its proof.
void OnlineAccount::SendRunResult(const RunResult& run) {
    if (run.proof.empty()) {
        engine::Log("A run of " + run.board + " without a proof is not ranked");
        return;
    }
    DatabaseManager::PostRunProof(run.proof);
}

// Calls done with null when signed out, when a name cannot be used in the path, when the read
// fails or when there is no entry, so the caller cannot tell these apart. Otherwise the pointer is
// to a local text that lasts only for the call, and done must copy what it keeps.
void OnlineAccount::ReadEntry(const std::string& board, std::function<void(const std::string*)> done) {
    FirebaseManager* m = FirebaseManager::Instance();
    auto user = FirebaseManager::CurrentUser();
    if (!m || !m->dbReference || !user || !DatabaseManager::UsableNickname(user->displayName) ||
        !DatabaseManager::UsableNickname(board)) {
        done(nullptr);
        return;
    }
    const std::string path = "scoreboards/" + board + "/" + user->displayName;
    m->dbReference->Child(path)
        .GetValueAsync()
        .ContinueWith([done, path](const engine::Task<engine::DataSnapshot>& t) {
            if (!t.IsCompletedSuccessfully() || !t.Result().Exists()) {
                done(nullptr);
                return;
            }
            // Unsent scores that do not beat the entry are not worth sending.
            if (CloudWrites* writes = FirebaseManager::Writes()) writes->Seen(path, t.Result().Value(), std::nullopt);
            const nlohmann::json& v = t.Result().Value();
            // dump() would put quotes round a string, so a string is taken as it is; the number 12
            // becomes "12".
            const std::string text = v.is_string() ? v.get<std::string>() : v.dump();
            done(&text);
        });
}

void OnlineAccount::ReadTopTen(const std::string& board, std::function<void(const Rows&)> done) {
    FirebaseManager* m = FirebaseManager::Instance();
    if (!m || !m->dbReference || !DatabaseManager::UsableNickname(board)) return;
    // Ordering by value and keeping the last ten picks the highest values. Entries that are not
    // numbers are dropped afterwards, so fewer than ten rows can arrive.
    m->dbReference->Child("scoreboards/" + board)
        .OrderByValue()
        .LimitToLast(10)
        .GetValueAsync()
        .ContinueWith([done](const engine::Task<engine::DataSnapshot>& t) {
            if (!t.IsCompletedSuccessfully()) return;
            Rows rows;
            for (const engine::DataSnapshot& child : t.Result().Children())
                if (child.Value().is_number()) rows.emplace_back(child.Key(), child.Value().get<double>());
            done(rows);
        });
}

void InstallAccount() {
    // Being static, the account outlives the call, so the installed pointer stays good and
    // repeated calls install the same object.
    static OnlineAccount account;
    pet::Account::Install(&account);
}

}  // namespace online
