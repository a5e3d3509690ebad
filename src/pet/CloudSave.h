#pragma once

#include "platform/core/StaticState.h"

#include <string>

namespace pet {

// What the pet's owners (the rooms, the wardrobe, the level-up draw and the owned-wear list) need
// of the player's cloud save. The online layer plugs one in at start-up; without one every player
// counts as signed out and nothing is sent or loaded.
class CloudSave {
public:
    virtual ~CloudSave() = default;
    virtual bool SignedIn() const = 0;
    // Each sends the current local value without waiting for the answer.
    virtual void UpdateUserRoomData() = 0;
    virtual void UpdateUserWearData() = 0;
    virtual void WriteMoney(float value) = 0;
    // Asks for the cloud's owned-wear list; its answer replaces WearData::ownedIDs.
    virtual void LoadUserWear() = 0;

    static CloudSave* Current() { return current_; }
    static void SetCurrent(CloudSave* cloud) {
        (void)kResets;
        current_ = cloud;
    }
    static bool IsSignedIn() { return current_ && current_->SignedIn(); }

private:
    inline static CloudSave* current_ = nullptr;
    inline static const bool kResets = engine::StaticState::OnReset([] { current_ = nullptr; });
};

}  // namespace pet
