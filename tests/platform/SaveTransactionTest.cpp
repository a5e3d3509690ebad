// Groups of writes that reach the save together or not at all.
#include "platform/core/Log.h"
#include "platform/storage/SaveStore.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The helpers share one set of numbers. Preset stores 100 coins and 2 fruit with no note, Purchase
// takes 20 and adds 1 and a note, so ExpectBefore wants 100, 2 and no note, and ExpectAfter wants
// 80, 3 and the note. Change them together.
struct SaveTransactionTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = testsupport::TestScratchDir("tp-txn");
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path File() const { return dir / "save.db"; }

    // A purchase: the coins go and the item comes, as one group.
    static bool Purchase(SaveStore& store, bool commit = true) {
        // The group ends when t leaves scope. With commit false the return expression never calls
        // Commit, so the destructor undoes all three writes.
        SaveStore::Transaction t(store);
        store.SetFloat("money", store.GetFloat("money") - 20);
        store.SetInt("fruit0", store.GetInt("fruit0") + 1);
        store.SetString("note", "bought");
        return commit && t.Commit();
    }
    static void ExpectBefore(const SaveStore& store) {
        EXPECT_EQ(store.GetFloat("money"), 100.0f);
        EXPECT_EQ(store.GetInt("fruit0"), 2);
        EXPECT_FALSE(store.HasKey("note")) << "a key the group made must go again";
    }
    static void ExpectAfter(const SaveStore& store) {
        EXPECT_EQ(store.GetFloat("money"), 80.0f);
        EXPECT_EQ(store.GetInt("fruit0"), 3);
        EXPECT_EQ(store.GetString("note"), "bought");
    }
    std::unique_ptr<SaveStore> Preset() {
        auto store = SaveStore::Open(File());
        store->SetFloat("money", 100);
        store->SetInt("fruit0", 2);
        return store;
    }
};

TEST_F(SaveTransactionTest, ACommittedGroupIsReadAtOnceAndFoundAfterAReopen) {
    {
        auto store = Preset();
        // Declared after the store, so the group is destroyed before the store it refers to.
        SaveStore::Transaction t(*store);
        store->SetFloat("money", 80);
        EXPECT_EQ(store->GetFloat("money"), 80.0f);  // reads inside the group see it
        store->SetInt("fruit0", 3);
        store->SetString("note", "bought");
        EXPECT_TRUE(t.Commit());
        ExpectAfter(*store);
    }
    ExpectAfter(*SaveStore::Open(File()));
}

TEST_F(SaveTransactionTest, AFileThatRefusesTheWritesKeepsNoneOfThemAnywhere) {
    {
        auto store = Preset();
        ASSERT_TRUE(store->SetRefuseWrites(true));
        LogCapture log;
        EXPECT_FALSE(Purchase(*store));
        ExpectBefore(*store);
        // The group of three writes is reported as one failure, not one line for each write.
        ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
        EXPECT_NE(log.Texts(LogLevel::Error)[0].find("the change was not made"), std::string::npos);
        // The file is still the save: once it takes writes again, the next group goes in.
        EXPECT_TRUE(store->Persistent());
        // Refusal is lifted on the same open store, so the purchase that follows starts from the
        // restored 100 and 2 and lands on 80 and 3.
        ASSERT_TRUE(store->SetRefuseWrites(false));
        EXPECT_TRUE(Purchase(*store));
    }
    ExpectAfter(*SaveStore::Open(File()));
}

TEST_F(SaveTransactionTest, AGroupLeftWithoutCommitIsUndoneInTheFileAndInMemory) {
    {
        auto store = Preset();
        EXPECT_FALSE(Purchase(*store, false));
        ExpectBefore(*store);
        store->SetInt("later", 1);  // plain writes go on as before
    }
    // The check above may be answered from memory; a new store shows that the file was rolled back
    // too, while the later plain write stayed.
    auto reopened = SaveStore::Open(File());
    ExpectBefore(*reopened);
    EXPECT_EQ(reopened->GetInt("later"), 1);
}

TEST_F(SaveTransactionTest, AnInnerGroupJoinsTheOuterWhichDecides) {
    struct Case {
        bool innerCommits;
        bool outerCommits;
        bool kept;
    };
    // A successful inner Commit is only provisional: in the second case the outer group is
    // abandoned and the inner writes go too. In the third the inner group is abandoned, so the
    // outer Commit returns false and even money, written outside the inner block, returns to 100.
    for (const Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        {
            auto store = Preset();
            bool kept = false;
            {
                SaveStore::Transaction outer(*store);
                store->SetFloat("money", 80);
                {
                    // The inner group must end before the outer one commits, hence the nested
                    // block.
                    SaveStore::Transaction inner(*store);
                    store->SetInt("fruit0", 3);
                    store->SetString("note", "bought");
                    if (c.innerCommits) {
                        EXPECT_TRUE(inner.Commit());
                    }
                }
                kept = c.outerCommits && outer.Commit();
            }
            EXPECT_EQ(kept, c.kept);
            if (c.kept)
                ExpectAfter(*store);
            else
                ExpectBefore(*store);
        }
        auto reopened = SaveStore::Open(File());
        if (c.kept)
            ExpectAfter(*reopened);
        else
            ExpectBefore(*reopened);
    }
}

TEST_F(SaveTransactionTest, AStoreWithoutAFileKeepsOrUndoesTheGroupInMemory) {
    auto store = SaveStore::InMemory();
    // There is no file that could refuse, so the call reports false, and the committed purchase
    // below still succeeds.
    EXPECT_FALSE(store->SetRefuseWrites(true));
    store->SetFloat("money", 100);
    store->SetInt("fruit0", 2);
    EXPECT_FALSE(Purchase(*store, false));
    ExpectBefore(*store);
    EXPECT_TRUE(Purchase(*store));
    ExpectAfter(*store);
}

}  // namespace
