/*
 * Checks how SaveStore keeps typed values by key: what it reads back, what it logs and what it
 * leaves on disk when the file is good, damaged, made by hand or impossible to create. The fixture
 * gives each test an empty scratch folder, and the tests compare captured log lines, the entries
 * of the store and the files beside the save. Where a test reopens a save, the first store is
 * closed before that, by the end of its block or by reset, so the second one shows what reached
 * the file. Several tests make or read files with the sqlite3 command line program, which must be
 * on the path.
 */
#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"
#include "platform/storage/SaveStore.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <vector>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Shared by the plain tests and, as a base class, by the parameterised ones, so they all start
// from an empty folder and a quiet logger. Tests that need a file call File(), but nothing exists
// there until a test makes it or opens a store on it.
struct SaveStoreTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = testsupport::TestScratchDir("tp-save");
        fs::remove_all(dir);
        fs::create_directories(dir);
        Logger::SetEcho(false);
    }
    void TearDown() override {
        Logger::SetEcho(true);
        // One test takes write permission from the folder, and its files could not be removed
        // until the owner has it back. The error_code overloads keep a failure here from throwing
        // out of TearDown.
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
    // A stored zero reads the same as an absent key through GetFloat, so HasKey is what tells the
    // two apart.
    store->SetFloat("money", 0.0f);
    EXPECT_TRUE(store->HasKey("money"));
    EXPECT_FALSE(store->HasKey("Money"));  // keys are case-sensitive
}

TEST_F(SaveStoreTest, ValuesRoundTripExactlyAcrossAReopen) {
    // Values that a short decimal form would spoil: 1.0000001f is the next float above 1 and needs
    // more than six digits, while 1e-30f and 3.4e38f lie near the ends of the range. They are
    // compared with EXPECT_EQ, so a difference in the last bit fails.
    const float floats[] = {1.0000001f, 0.5f, -0.0049991f, 104.0f, 1e-30f, 3.4e38f};
    {
        auto store = SaveStore::Open(File());
        ASSERT_TRUE(store->Persistent());
        for (int i = 0; i < 6; ++i) store->SetFloat("f" + std::to_string(i), floats[i]);
        // The smallest int is written as a subtraction because 2147483648 does not fit an int, so
        // negating that literal would give a wider type.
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
    // Dump gives one line for a key, with the key, type and value separated by tabs, and the whole
    // float 110 appears there without a decimal part.
    EXPECT_EQ(store->Dump().find("happy\tfloat\t110\n") != std::string::npos, true);
}

TEST_F(SaveStoreTest, TheFileIsOneTableOfKeyTypeAndValue) {
    {
        auto store = SaveStore::Open(File());
        store->SetInt("fruit3", 2);
    }
    // The file is read by another program, so the test pins the table and column names and the
    // stored type word, not just what SaveStore can read back itself. The shell separates columns
    // with a bar by default, hence fruit3|int|2.
    const std::string cmd = "sqlite3 '" + File().string() + "' \"SELECT key, type, value FROM save\"";
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[256] = {};
    const std::size_t n = std::fread(buf, 1, sizeof buf - 1, p);
    ::pclose(p);
    // The string is built from the byte count fread returned, so empty output gives an empty
    // string and a plain mismatch.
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
             // A fixed seed gives the same 8192 bytes on every run, so a failure can be repeated.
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
        // Each case starts from an empty folder, since the search below would otherwise find the
        // file that the previous case set aside.
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.make(File());
        // Measured before the open, because afterwards this path belongs to the fresh save. It
        // also throws if make produced no file.
        const auto original = fs::file_size(File());
        LogCapture capture;
        auto store = SaveStore::Open(File());
        EXPECT_TRUE(store->Persistent()) << c.what;
        EXPECT_FALSE(store->HasKey("money")) << c.what;
        store->SetFloat("money", 100.0f);
        const auto lines = capture.Texts(LogLevel::Error);
        // One line has to tell the whole story: the path that was opened and, checked further
        // down, the path the damaged file now has.
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_NE(lines[0].find(File().string()), std::string::npos) << lines[0];
        fs::path aside;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("save.db.damaged-", 0) == 0 && e.path().extension() != ".db-wal") aside = e.path();
        ASSERT_FALSE(aside.empty()) << c.what;
        EXPECT_EQ(fs::file_size(aside), original) << c.what;
        EXPECT_NE(lines[0].find(aside.string()), std::string::npos) << lines[0];
        // Closes the store before the same path is opened again, so the 100 read next comes from
        // the fresh file and not from the first store's memory.
        store.reset();
        EXPECT_EQ(SaveStore::Open(File())->GetFloat("money"), 100.0f) << c.what;
    }
}

TEST_F(SaveStoreTest, AFolderThatCannotBeWrittenKeepsValuesInMemory) {
    if (::geteuid() == 0) {
        // Root writes anywhere; a path under a regular file can never be created.
        std::ofstream(dir / "blocker") << "x";
    } else {
        // Read and execute still let the folder be listed and entered, but no file can be created
        // in it.
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    }
    const fs::path target = ::geteuid() == 0 ? dir / "blocker" / "save.db" : dir / "save.db";
    LogCapture capture;
    auto store = SaveStore::Open(target);
    EXPECT_FALSE(store->Persistent());
    store->SetFloat("money", 5.0f);
    EXPECT_EQ(store->GetFloat("money"), 5.0f);
    // The count is taken after SetFloat, so the failed open is logged once and a later write held
    // in memory adds no second error.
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
        // The loop has no end of its own: the child runs until it is killed or until the pipe
        // fails. The number goes into the pipe only after SetInt has returned, which is what makes
        // a reported key a promise.
        for (int i = 0;; ++i) {
            store->SetInt("k" + std::to_string(i), i);
            // A write this small to a pipe is not split, so the parent gets whole ints. _exit
            // leaves without running the exit handlers and test code the child inherited from the
            // parent.
            if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(1);
        }
    }
    ::close(fds[1]);
    // The parent has closed its own write end, so read returns 0 if the child dies early and the
    // loop ends instead of blocking. Starting last at -1 then makes the assertion below fail even
    // if nothing was reported.
    int last = -1, value = 0;
    while (last < 2000 && ::read(fds[0], &value, sizeof value) == sizeof value) last = value;
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(fds[0]);
    ASSERT_GE(last, 2000);
    auto store = SaveStore::Open(File());
    // The default of -1 matches no expected value, so a lost k0 is not mistaken for its stored 0.
    // Keys the child wrote after the last report that was read are not checked.
    for (int i = 0; i <= last; ++i) ASSERT_EQ(store->GetInt("k" + std::to_string(i), -1), i) << "lost key " << i;
}

}  // namespace

namespace {

// Runs SQL on a file with the sqlite3 shell, as a damaged or foreign save would have been made.
void Sql(const fs::path& file, const std::string& sql) {
    // The SQL stands in double quotes for the command shell, so it can use single quotes freely
    // but must not contain double quotes, dollar signs or backticks. A failed ASSERT here returns
    // from this helper only, and the calling test goes on.
    const std::string cmd = "sqlite3 '" + file.string() + "' \"" + sql + "\"";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

// Lists the saves that were set aside, found by the start of their name. SQLite's -wal and -shm
// companions are left out, so one damaged save counts as one file even if its companions moved
// with it.
std::vector<fs::path> AsideFiles(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("save.db.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos)
            out.push_back(e.path());
    }
    return out;
}

struct NonFiniteCase {
    const char* name;
    float value;
};

// GoogleTest finds this by argument type and prints the name in a failure instead of the raw bytes
// of the struct.
void PrintTo(const NonFiniteCase& c, std::ostream* os) { *os << c.name; }

// Takes the scratch folder from the fixture and the case from WithParamInterface, because TEST_P
// needs both and SaveStoreTest also serves tests without parameters.
struct NonFiniteWriteTest : SaveStoreTest, ::testing::WithParamInterface<NonFiniteCase> {};

TEST_P(NonFiniteWriteTest, IsRefusedWithOneLineAndEveryOtherWriteStillReachesTheFile) {
    const float bad = GetParam().value;
    {
        auto store = SaveStore::Open(File());
        store->SetFloat("hunger", 60.0f);
        LogCapture capture;
        store->SetFloat("hunger", bad);
        store->SetFloat("hunger", bad);  // a value stuck at NaN is reported once
        store->SetFloat("stains", bad);  // never written before: stays absent
        EXPECT_EQ(store->GetFloat("hunger"), 60.0f);
        EXPECT_FALSE(store->HasKey("stains"));
        const auto errors = capture.Texts(LogLevel::Error);
        // Three refused writes give two lines: the repeated one for hunger is silent, and stains
        // gets its own because reporting goes by key.
        ASSERT_EQ(errors.size(), 2u);
        EXPECT_NE(errors[0].find("\"hunger\""), std::string::npos) << errors[0];
        EXPECT_NE(errors[1].find("\"stains\""), std::string::npos) << errors[1];
        store->SetFloat("money", 777.0f);
        store->SetInt("lvl", 4);
        store->SetString("ownedIDs", "0|4");
        EXPECT_TRUE(store->Persistent());
        EXPECT_EQ(capture.Texts(LogLevel::Error).size(), 2u);
        store->SetFloat("hunger", 55.0f);
        store->SetFloat("hunger", bad);  // a new fault after a good write is reported again
        // The stored 55 ended the first run of bad values, so this refusal counts as new and
        // brings the total from two to three.
        EXPECT_EQ(capture.Texts(LogLevel::Error).size(), 3u);
    }
    LogCapture capture;
    // Opening without an error shows that no refused value reached the file, where it would have
    // made a bad row. Hunger is 55, the last finite value written.
    auto store = SaveStore::Open(File());
    EXPECT_TRUE(capture.Texts(LogLevel::Error).empty());
    EXPECT_EQ(store->GetFloat("hunger"), 55.0f);
    EXPECT_EQ(store->GetFloat("money"), 777.0f);
    EXPECT_EQ(store->GetInt("lvl"), 4);
    EXPECT_EQ(store->GetString("ownedIDs"), "0|4");
    EXPECT_FALSE(store->HasKey("stains"));
}

INSTANTIATE_TEST_SUITE_P(Values, NonFiniteWriteTest,
                         ::testing::Values(NonFiniteCase{"NaN", std::numeric_limits<float>::quiet_NaN()},
                                           NonFiniteCase{"PlusInfinity", std::numeric_limits<float>::infinity()},
                                           NonFiniteCase{"MinusInfinity", -std::numeric_limits<float>::infinity()}),
                         [](const auto& p) { return std::string(p.param.name); });

// The good rows every damaged save below holds, whatever else is wrong with it.
constexpr const char* kGoodRows =
    "('money', 'float', 777), ('hunger', 'float', 42.5), ('lvl', 'int', 4), ('ownedIDs', 'string', '0|4|2')";

// One hand-made file and the outcome expected from opening it. The counts appear in the log line,
// and kept is also the number of entries in the fresh save. A row replaced by a later one with the
// same key is in neither count.
struct SalvageCase {
    const char* name;
    std::string sql;  // makes the file
    // Has to include the four good rows, because the test reads each of them back after reopening.
    int kept;
    int dropped;
    const char* problem;  // part of the log line
};

void PrintTo(const SalvageCase& c, std::ostream* os) { *os << c.name; }

struct SalvageTest : SaveStoreTest, ::testing::WithParamInterface<SalvageCase> {};

// Builds the file with SQL, then opens it twice. The first open must rescue the rows, log one line
// with the counts, the problem and the new path, and leave the old file at its original size. The
// second must find an ordinary save and set nothing more aside.
TEST_P(SalvageTest, KeepsEveryReadableRowInAFreshSaveAndTheFileAside) {
    const SalvageCase& c = GetParam();
    Sql(File(), c.sql);
    const auto original = fs::file_size(File());
    {
        LogCapture capture;
        auto store = SaveStore::Open(File());
        EXPECT_TRUE(store->Persistent());
        const auto errors = capture.Texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        // Builds the same wording as the log, with the singular for one: 4 kept and 1 dropped
        // gives "kept 4 rows, dropped 1 row".
        const std::string want = "kept " + std::to_string(c.kept) + (c.kept == 1 ? " row" : " rows") + ", dropped " +
                                 std::to_string(c.dropped) + (c.dropped == 1 ? " row" : " rows");
        EXPECT_NE(errors[0].find(want), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.problem), std::string::npos) << errors[0];
        const auto aside = AsideFiles(dir);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(fs::file_size(aside[0]), original);
        EXPECT_NE(errors[0].find(aside[0].string()), std::string::npos) << errors[0];
        EXPECT_EQ(store->All().size(), static_cast<std::size_t>(c.kept));
        // One write after the rescue shows that the fresh file takes new values, and it is why the
        // reopened save is expected to hold kept + 1 rows.
        store->SetInt("fruit0", 2);
    }
    // The fresh file is a save of ours: it opens quietly and holds the rescued rows.
    LogCapture capture;
    auto store = SaveStore::Open(File());
    EXPECT_TRUE(capture.Texts(LogLevel::Error).empty());
    EXPECT_EQ(AsideFiles(dir).size(), 1u);
    EXPECT_EQ(store->GetFloat("money"), 777.0f);
    EXPECT_EQ(store->GetFloat("hunger"), 42.5f);
    EXPECT_EQ(store->GetInt("lvl"), 4);
    EXPECT_EQ(store->GetString("ownedIDs"), "0|4|2");
    EXPECT_EQ(store->GetInt("fruit0"), 2);
    EXPECT_EQ(store->All().size(), static_cast<std::size_t>(c.kept + 1));
}

// Columns without types or constraints, so SQLite accepts a NULL key, an unknown type or the same
// key twice. The statement is left open at the end so that a case can add rows after a comma or
// finish it with a semicolon.
const std::string kLoose = "CREATE TABLE save(key, type, value); INSERT INTO save VALUES " + std::string(kGoodRows);
// The layout the store accepts as its own, also left open at the end. The CHECK covers only the
// type word, and value has no declared type, so a row marked float can still hold the text 'lots'
// and has to be caught when the save is opened.
const std::string kOurs =
    "CREATE TABLE save ( key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK (type IN ('float', 'int', "
    "'string')), value NOT NULL) WITHOUT ROWID; INSERT INTO save VALUES " +
    std::string(kGoodRows);

// Each case adds its rows to the four good ones. In ValuesBeyondTheirType all five are dropped:
// 1e39 is above the largest float, 9e999 is read as infinity, 4294967296 does not fit a 32-bit
// int, 2.5 is not whole and the last is a blob. In AKeyTwiceKeepsTheLaterRow money is 5 first and
// 777 later, so 777 stays and nothing counts as dropped.
INSTANTIATE_TEST_SUITE_P(
    Saves, SalvageTest,
    ::testing::Values(
        SalvageCase{"NoConstraintsAndAnUnknownType", kLoose + ", ('hat', 'banana', 3);", 4, 1, "another layout"},
        SalvageCase{"NoConstraintsAndANullKey", kLoose + ", (NULL, 'int', 3);", 4, 1, "another layout"},
        SalvageCase{"NoConstraintsAndNoType", kLoose + ", ('hat', NULL, 3);", 4, 1, "another layout"},
        SalvageCase{"TextWhereAFloatBelongs", kLoose + ", ('happy', 'float', 'lots');", 4, 1, "another layout"},
        SalvageCase{"ValuesBeyondTheirType",
                    kLoose + ", ('energy', 'float', 1e39), ('stains', 'float', 9e999), ('RoomID', 'int', 4294967296), "
                             "('hat', 'int', 2.5), ('nick', 'string', x'00ff');",
                    4, 5, "another layout"},
        SalvageCase{"AKeyTwiceKeepsTheLaterRow", "CREATE TABLE save(key, type, value); INSERT INTO save VALUES "
                                                 "('money', 'float', 5), " + std::string(kGoodRows) + ";",
                    4, 0, "another layout"},
        SalvageCase{"OurTableWithABadRow", kOurs + ", ('happy', 'float', 'lots');", 4, 1,
                    "1 row without a valid key, type or value"},
        SalvageCase{"OurTableWithAnInfiniteFloat", kOurs + ", ('happy', 'float', -9e999);", 4, 1,
                    "1 row without a valid key, type or value"},
        SalvageCase{"OurTableBesideAForeignOne", kOurs + "; CREATE TABLE photos(id);", 4, 0, "not a save"}),
    [](const auto& p) { return std::string(p.param.name); });

// A schema made by hand beside or instead of ours: nothing in it may run or stand in for the
// table once the game writes, so its rows move into a fresh save of ours.
INSTANTIATE_TEST_SUITE_P(
    HandMadeSchemas, SalvageTest,
    ::testing::Values(
        SalvageCase{"ATriggerThatZeroesTheMoney",
                    kOurs + "; CREATE TRIGGER broke AFTER INSERT ON save BEGIN UPDATE save SET value = 0 WHERE key = "
                            "'money'; END; CREATE TRIGGER broke2 AFTER UPDATE ON save BEGIN UPDATE save SET value = 0 "
                            "WHERE key = 'money' AND value <> 0; END;",
                    4, 0, "trigger \"broke\""},
        SalvageCase{"ATriggerThatDeletesEveryRow",
                    kOurs + "; CREATE TRIGGER wipe AFTER INSERT ON save BEGIN DELETE FROM save; END;", 4, 0,
                    "trigger \"wipe\""},
        SalvageCase{"AViewNamedSave",
                    "CREATE VIEW save(key, type, value) AS VALUES " + std::string(kGoodRows) + ";", 4, 0,
                    "its save is a view"},
        SalvageCase{"AViewNamedSaveOverATableOfSomethingElse",
                    "CREATE TABLE kept(k, t, v); INSERT INTO kept VALUES " + std::string(kGoodRows) +
                        "; CREATE VIEW save AS SELECT k AS key, t AS type, v AS value FROM kept;",
                    4, 0, "not a save"},
        SalvageCase{"AnIndexOnOurTable", kOurs + "; CREATE INDEX byType ON save(type);", 4, 0, "index \"byType\""},
        SalvageCase{"AViewBesideOurTable", kOurs + "; CREATE VIEW rich AS SELECT * FROM save;", 4, 0,
                    "view \"rich\""}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(SaveStoreTest, AFileWithNothingReadableIsMovedAsideAndTheLogSaysNothingWasKept) {
    {
        std::ofstream out(File(), std::ios::binary);
        out << "certainly not a database, but long enough to look like a header of one......";
    }
    LogCapture capture;
    auto store = SaveStore::Open(File());
    const auto errors = capture.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // No row could be found, so none can be counted as dropped either, and both numbers are 0.
    EXPECT_NE(errors[0].find("kept 0 rows, dropped 0 rows"), std::string::npos) << errors[0];
    EXPECT_EQ(AsideFiles(dir).size(), 1u);
    EXPECT_TRUE(store->All().empty());
    EXPECT_TRUE(store->Persistent());
}

// A page spoilt in the middle of a large save ends a scan there; the rows on both sides of it
// are rescued.
TEST_F(SaveStoreTest, ASpoiltPageCostsOnlyTheRowsOnIt) {
    // Enough rows to fill more than 50 pages, so that the page in the middle is one among many and
    // its loss leaves most of the save.
    constexpr int kRows = 3000;
    {
        auto store = SaveStore::Open(File());
        store->SetFloat("aaa", 1.0f);
        // Counting from 10000 keeps five digits in each number, so the keys sort as text in the
        // order they are written, k10000 to k12999. The key aaa sorts before them, which puts a
        // known row at either end of the table.
        for (int i = 0; i < kRows; ++i) store->SetString("k" + std::to_string(10000 + i), std::string(60, 'x'));
        store->SetFloat("money", 777.0f);  // sorts after every k key
    }
    const auto size = fs::file_size(File());
    ASSERT_GT(size, 50u * 4096u);
    {
        // Opened for both reading and writing because an output stream on its own would empty the
        // file first.
        std::fstream f(File(), std::ios::in | std::ios::out | std::ios::binary);
        // Dividing before multiplying rounds down to the start of a page, taking pages as 4096
        // bytes. A file of 60 pages gives 60 / 2 = 30 and an offset of 122880, so the zeros cover
        // exactly one page.
        f.seekp(static_cast<std::streamoff>((size / 4096 / 2) * 4096));
        const std::string zeros(4096, '\0');
        f.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    }
    LogCapture capture;
    auto store = SaveStore::Open(File());
    const auto errors = capture.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("malformed"), std::string::npos) << errors[0];
    EXPECT_EQ(store->GetFloat("aaa"), 1.0f);
    EXPECT_EQ(store->GetFloat("money"), 777.0f);
    const std::size_t kept = store->All().size();
    // All rows together are kRows + 2, with aaa and money. Fewer must be left, which proves that
    // the zeros hit a page that mattered.
    EXPECT_LT(kept, static_cast<std::size_t>(kRows + 2));
    EXPECT_GT(kept, static_cast<std::size_t>(kRows * 9 / 10));  // one leaf holds a few dozen rows
    EXPECT_EQ(AsideFiles(dir).size(), 1u);
    store.reset();
    EXPECT_EQ(SaveStore::Open(File())->All().size(), kept);
}

}  // namespace

namespace {

// A row of a key the game reads, kept as another type than the one the game asks for.
struct CrossTypeCase {
    const char* name;
    const char* row;  // SQL values of one row of our own table
    const char* key;
    // Chooses the getter the test calls, whatever type the row itself is stored as.
    SaveStore::Type asked;
    const char* reads;  // what the read gives, as text
    bool warns;         // one warning naming the key: the value is lost at the next write
};

void PrintTo(const CrossTypeCase& c, std::ostream* os) { *os << c.name; }

struct CrossTypeReadTest : SaveStoreTest, ::testing::WithParamInterface<CrossTypeCase> {};

TEST_P(CrossTypeReadTest, ReadsTheNumberItHoldsOrWarnsOnceBeforeTheDefault) {
    const CrossTypeCase& c = GetParam();
    Sql(File(), kOurs + ", " + c.row + ";");
    LogCapture capture;
    auto store = SaveStore::Open(File());
    EXPECT_TRUE(capture.Texts(LogLevel::Error).empty()) << "a row of another type is no damage";
    // Read twice so that a warning given on each read would show as two, while the value must be
    // the same both times.
    for (int twice = 0; twice < 2; ++twice) {
        std::string got;
        if (c.asked == SaveStore::Type::Float)
            got = NumberFormat::Float(store->GetFloat(c.key));
        else if (c.asked == SaveStore::Type::Int)
            got = std::to_string(store->GetInt(c.key));
        else
            got = store->GetString(c.key);
        EXPECT_EQ(got, c.reads);
    }
    const auto warnings = capture.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), c.warns ? 1u : 0u);
    if (c.warns) {
        EXPECT_NE(warnings[0].find(std::string("\"") + c.key + "\""), std::string::npos) << warnings[0];
    }
}

// A stored value is converted only if nothing is lost: 3.0 reads as the int 3, but 2.5 has a
// fraction and 3e9 is above 2147483647, so both give the default 0 and a warning. The text 'nan'
// counts as no number, although common parsers accept it. A float row holding the text '7.25' is
// readable and so no damage, unlike 'lots' in the salvage cases.
INSTANTIATE_TEST_SUITE_P(
    Rows, CrossTypeReadTest,
    ::testing::Values(
        CrossTypeCase{"AnIntWhereAFloatBelongs", "('stains', 'int', 500)", "stains", SaveStore::Type::Float, "500", false},
        CrossTypeCase{"AWholeFloatWhereAnIntBelongs", "('RoomID', 'float', 3.0)", "RoomID", SaveStore::Type::Int, "3", false},
        CrossTypeCase{"ANumberTextWhereAFloatBelongs", "('stains', 'string', '12.5')", "stains", SaveStore::Type::Float,
                      "12.5", false},
        CrossTypeCase{"ANumberTextWhereAnIntBelongs", "('RoomID', 'string', '4')", "RoomID", SaveStore::Type::Int, "4", false},
        CrossTypeCase{"AFloatTypedRowHoldingNumberText", "('stains', 'float', '7.25')", "stains", SaveStore::Type::Float,
                      "7.25", false},
        CrossTypeCase{"AFractionWhereAnIntBelongs", "('RoomID', 'float', 2.5)", "RoomID", SaveStore::Type::Int, "0", true},
        CrossTypeCase{"AFloatBeyondAnInt", "('RoomID', 'float', 3e9)", "RoomID", SaveStore::Type::Int, "0", true},
        CrossTypeCase{"TextThatIsNoNumber", "('stains', 'string', 'lots')", "stains", SaveStore::Type::Float, "0", true},
        CrossTypeCase{"TextThatIsNotANumberAtAll", "('stains', 'string', 'nan')", "stains", SaveStore::Type::Float, "0", true},
        CrossTypeCase{"ANumberWhereTextBelongs", "('language', 'int', 4)", "language", SaveStore::Type::String, "", true}),
    [](const auto& p) { return std::string(p.param.name); });

// A key the game sets without reading it first: a value it could not have read is logged as the
// write replaces it; one it could have read goes quietly.
TEST_F(SaveStoreTest, AWriteOverAValueOfAnotherTypeLogsItOnlyWhenItWasNoNumberOfThatType) {
    Sql(File(), kOurs + ", ('hat', 'string', 'straw'), ('scarf', 'float', 2.0);");
    auto store = SaveStore::Open(File());
    LogCapture capture;
    // The text straw is no int, so this write logs what it replaces. The scarf's 2.0 could have
    // been read as 2 and goes quietly, and the second write to hat finds an int already there,
    // which leaves one warning in all.
    store->SetInt("hat", 3);
    store->SetInt("scarf", 1);
    store->SetInt("hat", 4);
    const auto warnings = capture.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\"hat\" as the string \"straw\""), std::string::npos) << warnings[0];
    EXPECT_EQ(store->GetInt("hat"), 4);
}

// Read, added to and written back as the game does (before: read as 0, and the 0 written over it).
TEST_F(SaveStoreTest, AFloatKeptAsAnIntKeepsItsValueThroughTheNextWrite) {
    Sql(File(), kOurs + ", ('stains', 'int', 500);");
    {
        auto store = SaveStore::Open(File());
        // The int 500 is read as 500, so 515 is written. Had the read fallen back to the default,
        // the file would end up with 15.
        store->SetFloat("stains", store->GetFloat("stains") + 15.0f);
    }
    auto store = SaveStore::Open(File());
    EXPECT_EQ(store->GetFloat("stains"), 515.0f);
}

}  // namespace
