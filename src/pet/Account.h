#pragma once

#include "platform/core/StaticState.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pet {

// Everything the game asks of the player's optional account, in one place: the rooms, the
// wardrobe, the level-up draw, the owned-wear list, the settings panel and the minigames' run
// manager all come here. The online layer installs the one implementation on every fresh engine;
// without it every player counts as signed out and nothing is sent or loaded.
class Account {
public:
    // What a finished run enters into its board: its score, and the proof the server replays
    // before the score may enter (a JSON text; empty for a run that recorded none).
    struct RunResult {
        std::string board;
        float score = 0.0f;
        std::string proof;
    };
    using Rows = std::vector<std::pair<std::string, double>>;

    virtual ~Account() = default;

    virtual bool SignedIn() const = 0;
    // The signed-in player's display name, which keys its ranking entries; empty signed out.
    virtual std::string Nickname() const = 0;
    // The signed-in player's user ID, which a ranked run's seed is bound to; empty signed out.
    virtual std::string Uid() const { return {}; }
    virtual void SignOut() = 0;

    // Each is sent without waiting for the answer: the balance given, the saved room colours, the
    // owned-wear list.
    virtual void WriteMoney(float value) = 0;
    virtual void UpdateUserRoomData() = 0;
    virtual void UpdateUserWearData() = 0;
    // Asks for the cloud's owned-wear list; its answer replaces WearData::ownedIDs.
    virtual void LoadUserWear() = 0;

    // A run that beat the player's entry, sent to its board.
    virtual void SendRunResult(const RunResult& run) = 0;
    // "scoreboards"/{board}/{display name}: the entry's text, or none (failed or absent).
    virtual void ReadEntry(const std::string& board, std::function<void(const std::string*)> done) = 0;
    // The ten highest entries of "scoreboards"/{board}, ascending; not called back on failure.
    virtual void ReadTopTen(const std::string& board, std::function<void(const Rows&)> done) = 0;

    static Account* Current() { return current_; }
    static void Install(Account* account) {
        (void)kResets;
        current_ = account;
    }
    // The one question "signed in?" of the whole game.
    static bool IsSignedIn() { return current_ && current_->SignedIn(); }

private:
    inline static Account* current_ = nullptr;
    inline static const bool kResets = engine::StaticState::OnReset([] { current_ = nullptr; });
};

}  // namespace pet
