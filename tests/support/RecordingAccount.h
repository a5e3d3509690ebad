#pragma once

#include "pet/Account.h"

#include <functional>
#include <string>
#include <vector>

// An account that answers at once and remembers what it was sent, for the game's code that asks
// an account without the services behind it.
struct RecordingAccount : pet::Account {
    bool signedIn = true;
    std::string nickname;
    std::string entry;  // empty: no entry
    Rows board;
    std::vector<RunResult> runResults;
    std::vector<float> moneyWrites;
    int roomWrites = 0;
    int wearWrites = 0;
    int wearLoads = 0;
    int signOuts = 0;

    bool SignedIn() const override { return signedIn; }
    std::string Nickname() const override { return nickname; }
    void SignOut() override {
        ++signOuts;
        signedIn = false;
    }
    void WriteMoney(float value) override { moneyWrites.push_back(value); }
    void UpdateUserRoomData() override { ++roomWrites; }
    void UpdateUserWearData() override { ++wearWrites; }
    void LoadUserWear() override { ++wearLoads; }
    void SendRunResult(const RunResult& run) override { runResults.push_back(run); }
    void ReadEntry(const std::string&, std::function<void(const std::string*)> done) override {
        done(entry.empty() ? nullptr : &entry);
    }
    void ReadTopTen(const std::string&, std::function<void(const Rows&)> done) override { done(board); }

    std::vector<float> Scores() const {
        std::vector<float> scores;
        for (const RunResult& r : runResults) scores.push_back(r.score);
        return scores;
    }
};
