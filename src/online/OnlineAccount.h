#pragma once

#include "pet/Account.h"

namespace online {

// The player's account as the rest of the game asks for it: the session of FirebaseManager, the
// record, rooms, wear list and boards of DatabaseManager.
class OnlineAccount final : public pet::Account {
public:
    bool SignedIn() const override;
    std::string Nickname() const override;
    std::string Uid() const override;
    // Signs out the way the account button does, which repaints the button.
    void SignOut() override;

    void WriteMoney(float value) override;
    void UpdateUserRoomData() override;
    void UpdateUserWearData() override;
    void LoadUserWear() override;

    void SendRunResult(const RunResult& run) override;
    void ReadEntry(const std::string& board, std::function<void(const std::string*)> done) override;
    void ReadTopTen(const std::string& board, std::function<void(const Rows&)> done) override;
};

// Installs the one account. Call on every fresh engine, after the class-wide state was reset.
void InstallAccount();

}  // namespace online
