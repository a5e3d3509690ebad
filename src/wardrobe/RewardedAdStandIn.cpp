/*
 * Logs each request to show an ad, and turns an earned reward into wardrobe unlocks chosen by two
 * flags, or nothing without an editor.
 */
#include "wardrobe/RewardedAdStandIn.h"

#include "platform/core/Log.h"
#include "wardrobe/TurtleEditorManager.h"

namespace wardrobe {

void RewardedAdStandIn::ShowRewardedAdd() { engine::Log("rewardedad not loaded"); }

void RewardedAdStandIn::HandleUserEarnedReward() {
    TurtleEditorManager* editor = TurtleEditorManager::Instance();
    if (!editor) return;
    if (TurtleEditor) editor->UnlockForFree();
    if (UnlockNewItem) editor->StartRoutine(editor->UnlockNewRandomItem());
}

}  // namespace wardrobe
