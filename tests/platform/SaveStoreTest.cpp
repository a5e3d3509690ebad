#include "platform/core/Log.h"
#include "platform/storage/SaveStore.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct SaveStoreTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tp-save-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        Logger::SetEcho(false);
    }
    void TearDown() override {
        Logger::SetEcho(true);
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }
    fs::path File() const { return dir / "save.db"; }
};

TEST_F(SaveStoreTest, AbsentKeysReadAsDefaults) {
    auto store = SaveStore::InMemory();
    EXPECT_EQ(store->GetFloat("money"), 0.0f);
    EXPECT_EQ(store->GetInt("lvl"), 0);
    EXPECT_EQ(store->GetString("sysString"), "");
    EXPECT_FALSE(store->HasKey("money"));
    store->SetFloat("money", 0.0f);
    EXPECT_TRUE(store->HasKey("money"));
    EXPECT_FALSE(store->HasKey("Money"));  // keys are case-sensitive
}

TEST_F(SaveStoreTest, ValuesRoundTripExactlyAcrossAReopen) {
    const float floats[] = {1.0000001f, 0.5f, -0.0049991f, 104.0f, 1e-30f, 3.4e38f};
    {
        auto store = SaveStore::Open(File());
        ASSERT_TRUE(store->Persistent());
        for (int i = 0; i < 6; ++i) store->SetFloat("f" + std::to_string(i), floats[i]);
        store->SetInt("lvl", -2147483647 - 1);
        store->SetInt("hat", -1);
        store->SetString("sysString", "-8584975396854775808");
        store->SetString("ownedIDs", "0|4|2");
        store->SetString("nick", "ełoł \t tab");
        store->SetFloat("happy", 50.0f);
        store->SetFloat("happy", 110.0f);  // overwrite, out of range kept as written
    }
    auto store = SaveStore::Open(File());
    for (int i = 0; i < 6; ++i) EXPECT_EQ(store->GetFloat("f" + std::to_string(i)), floats[i]) << i;
    EXPECT_EQ(store->GetInt("lvl"), -2147483647 - 1);
    EXPECT_EQ(store->GetInt("hat"), -1);
    EXPECT_EQ(store->GetString("sysString"), "-8584975396854775808");
    EXPECT_EQ(store->GetString("ownedIDs"), "0|4|2");
    EXPECT_EQ(store->GetString("nick"), "ełoł \t tab");
    EXPECT_EQ(store->GetFloat("happy"), 110.0f);
    EXPECT_EQ(store->Dump().find("happy\tfloat\t110\n") != std::string::npos, true);
}

TEST_F(SaveStoreTest, TheFileIsOneTableOfKeyTypeAndValue) {
    {
        auto store = SaveStore::Open(File());
        store->SetInt("fruit3", 2);
    }
    const std::string cmd = "sqlite3 '" + File().string() + "' \"SELECT key, type, value FROM save\"";
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[256] = {};
    const std::size_t n = std::fread(buf, 1, sizeof buf - 1, p);
    ::pclose(p);
    EXPECT_EQ(std::string(buf, n), "fruit3|int|2\n");
}

// A file of random bytes, or a database of something else, is moved aside and kept.
TEST_F(SaveStoreTest, ADamagedOrForeignFileIsMovedAsideAndAFreshSaveStarts) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"random bytes",
         [](const fs::path& f) {
             std::mt19937 rng(7);
             std::ofstream out(f, std::ios::binary);
             for (int i = 0; i < 8192; ++i) out.put(static_cast<char>(rng()));
         }},
        {"foreign database",
         [](const fs::path& f) {
             std::system(("sqlite3 '" + f.string() + "' 'CREATE TABLE photos(id); INSERT INTO photos VALUES (1);'").c_str());
         }},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.make(File());
        const auto original = fs::file_size(File());
        LogCapture capture;
        auto store = SaveStore::Open(File());
        EXPECT_TRUE(store->Persistent()) << c.what;
        EXPECT_FALSE(store->HasKey("money")) << c.what;
        store->SetFloat("money", 100.0f);
        const auto lines = capture.Texts(LogLevel::Error);
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_NE(lines[0].find(File().string()), std::string::npos) << lines[0];
        fs::path aside;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("save.db.damaged-", 0) == 0 && e.path().extension() != ".db-wal") aside = e.path();
        ASSERT_FALSE(aside.empty()) << c.what;
        EXPECT_EQ(fs::file_size(aside), original) << c.what;
        EXPECT_NE(lines[0].find(aside.string()), std::string::npos) << lines[0];
        store.reset();
        EXPECT_EQ(SaveStore::Open(File())->GetFloat("money"), 100.0f) << c.what;
    }
}

TEST_F(SaveStoreTest, AFolderThatCannotBeWrittenKeepsValuesInMemory) {
    if (::geteuid() == 0) {
        // Root writes anywhere; a path under a regular file can never be created.
        std::ofstream(dir / "blocker") << "x";
    } else {
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    }
    const fs::path target = ::geteuid() == 0 ? dir / "blocker" / "save.db" : dir / "save.db";
    LogCapture capture;
    auto store = SaveStore::Open(target);
    EXPECT_FALSE(store->Persistent());
    store->SetFloat("money", 5.0f);
    EXPECT_EQ(store->GetFloat("money"), 5.0f);
    EXPECT_EQ(capture.Texts(LogLevel::Error).size(), 1u);
}

// A child writes keys one by one and reports each after its write returns; killed mid-stream
// with SIGKILL, it must have lost none of the reported ones.
TEST_F(SaveStoreTest, AKilledWriterLosesNoCommittedKey) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        auto store = SaveStore::Open(File());
        for (int i = 0;; ++i) {
            store->SetInt("k" + std::to_string(i), i);
            if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(1);
        }
    }
    ::close(fds[1]);
    int last = -1, value = 0;
    while (last < 2000 && ::read(fds[0], &value, sizeof value) == sizeof value) last = value;
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(fds[0]);
    ASSERT_GE(last, 2000);
    auto store = SaveStore::Open(File());
    for (int i = 0; i <= last; ++i) ASSERT_EQ(store->GetInt("k" + std::to_string(i), -1), i) << "lost key " << i;
}

}  // namespace
