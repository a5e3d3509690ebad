/*
 * Runs the real scenes against a fresh save and checks that the keys they use are all in the list
 * made by keys::Every. Scenes 0 to 7 are loaded in turn on one Program, so writes pile up in one
 * store. Board names and part colours are checked scene by scene, and the store's own contents at
 * the end.
 */
#include "GameSaveKeys.h"
#include "ProgramScenes.h"

#include "foundation/SaveKeys.h"
#include "pet/TurtleOutfit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using namespace programscenes;
namespace keys = foundation::SaveKeys;

// The keys a damaged save's rescue looks up are the keys the program's scenes really write: each
// scene's board, every turtle part's colour, and every key a visit to each scene leaves behind.
TEST(SaveKeysCoverTest, TheRescueLooksUpEveryKeyTheScenesWrite) {
    const std::vector<std::string> every = keys::Every(GameKeyNames());
    const std::set<std::string> listed(every.begin(), every.end());
    EXPECT_EQ(listed.size(), every.size()) << "a key is listed twice";
    Program p;
    int boards = 0, parts = 0;
    // Runs are played from scene 2 on, so their end-of-run writes reach the store as well.
    for (int index = 0; index <= 7; ++index) {
        p.Load(index);
        std::string board;
        if (MinigamesManager* m = MinigamesManager::Instance()) board = m->gameName;
        if (ArcadeManager* a = p.engine.FindObjectOfType<ArcadeManager>()) board = a->higscoreBoardName;
        if (!board.empty()) {
            ++boards;
            EXPECT_TRUE(listed.count(board)) << "scene " << index << " keeps its best score as \"" << board << "\"";
        }
        for (const pet::TurtleOutfit* outfit : p.engine.FindObjectsOfType<pet::TurtleOutfit>())
            for (const auto& part : outfit->parts) {
                const engine::SceneObject* o = part.Get();
                // Parts named in kWearSlots are skipped, as is a part whose object is gone.
                if (!o || std::find(std::begin(keys::kWearSlots), std::end(keys::kWearSlots), o->name) != std::end(keys::kWearSlots))
                    continue;
                ++parts;
                EXPECT_TRUE(listed.count(keys::PartColor(o->name))) << "scene " << index << ", part \"" << o->name << "\"";
            }
        if (index >= 2) p.EndRun();
    }
    // The counts stop the checks above from passing because nothing was found.
    EXPECT_EQ(boards, 6);
    EXPECT_GT(parts, 0);
    p.Load(0);
    for (const auto& e : p.store->All()) EXPECT_TRUE(listed.count(e.key)) << "the game wrote \"" << e.key << "\"";
    EXPECT_GT(p.store->All().size(), 20u);
}

}  // namespace
