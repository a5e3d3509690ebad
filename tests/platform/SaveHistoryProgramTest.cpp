// The save's history and its export file as a player reaches them: through the program's
// command line and the settings' buttons, on real save folders.
#include "platform/storage/SaveFolderLock.h"
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testsupport::ProgramRun;

namespace {

// Runs the real program on save folders under one scratch directory. dir is declared before save
// because save's initialiser uses it; exports and input scripts go beside save, apart from the
// files under test.
struct SaveHistoryProgramTest : ::testing::Test {
    fs::path dir = testsupport::TestScratchDir("tp-e2e-history");
    fs::path save = dir / "save";

    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(save);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The arguments go as one command line, so a path with spaces must bring its own quotes. TZ is
    // fixed because --now carries no zone here and the copies' times are compared as text.
    static ProgramRun Run(const fs::path& folder, const std::string& args) {
        return testsupport::RunProgram(TP_TURTLE_PET, "--save-dir " + folder.string() + " " + args, "TZ=UTC");
    }
    // A few seconds of play at home on the day given ("2024-03-05").
    static void Play(const fs::path& folder, const std::string& day, const std::string& extra = "") {
        const ProgramRun run = Run(folder, "--headless --now " + day + "T10:00:00 --seconds 1 " + extra);
        ASSERT_EQ(run.status, 0) << run.All();
    }
    static std::string Dump(const fs::path& folder) {
        // The checks here are EXPECT because ASSERT needs a function that returns void. Just the
        // standard output is returned, so notes on standard error do not disturb a comparison of
        // two dumps.
        const ProgramRun run = Run(folder, "--dump-save");
        EXPECT_EQ(run.status, 0) << run.All();
        return run.out;
    }
    // Gives one string per copy, newest first, with tabs between number, time, kind, level and
    // coins. The number is the one --restore-save takes.
    static std::vector<std::string> List(const fs::path& folder) {
        const ProgramRun run = Run(folder, "--list-saves");
        EXPECT_EQ(run.status, 0) << run.All();
        std::vector<std::string> lines;
        std::istringstream in(run.out);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // Changes one value of a closed save, as play between two days would.
    static void SetMoney(const fs::path& folder, double coins) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((folder / "save.db").c_str(), &db), SQLITE_OK);
        const std::string sql = "UPDATE save SET value = " + std::to_string(coins) + " WHERE key = 'money'";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        // An UPDATE that matches no row still succeeds in SQLite, so the count proves that the
        // save had a money row.
        EXPECT_EQ(sqlite3_changes(db), 1);
        sqlite3_close(db);
    }
    static std::string Coins(const std::string& dump) { return testsupport::ParseDump(dump)["money"].text; }
};

std::string Day(int d) { return std::string("2024-03-") + (d < 10 ? "0" : "") + std::to_string(d); }

TEST_F(SaveHistoryProgramTest, KeepsOneCopyADayForSevenDaysAndTheEighthDropsTheOldest) {
    Play(save, Day(1));  // a new pet: nothing to keep yet
    EXPECT_TRUE(List(save).empty());
    // Eight days make eight copies, one more than is kept, so the copy of day 2 goes. The list
    // then runs from day 9 as number 1 down to day 3 as number 7.
    for (int d = 2; d <= 9; ++d) Play(save, Day(d));
    Play(save, Day(9), "--seconds 2");  // a second start on a day keeps no second copy
    const auto lines = List(save);
    ASSERT_EQ(lines.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        // rfind from position 0 can match just at the start, so this is a prefix test. The prefix
        // stops before the amount of coins, which is left open.
        EXPECT_EQ(lines[i].rfind(std::to_string(i + 1) + "\t" + Day(9 - i) + " 10:00:00\tdaily\tlevel 1\tcoins ", 0), 0u)
            << lines[i];
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(save / "history"), fs::directory_iterator()), 7);
}

// A game left running through midnight keeps the new day's copy at its first save after it.
TEST_F(SaveHistoryProgramTest, AGameRunningThroughMidnightKeepsTheNewDaysCopy) {
    Play(save, Day(1));
    // Six seconds from 23:59:57 end at 00:00:03 of the next day. The start takes the copy for 1
    // March, since the earlier play that day began with a new pet and kept none; the first save
    // after midnight takes the one for 2 March.
    const ProgramRun run = Run(save, "--headless --now 2024-03-01T23:59:57 --seconds 6");
    ASSERT_EQ(run.status, 0) << run.All();
    const auto lines = List(save);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("1\t2024-03-02 00:00:0", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("2\t2024-03-01 23:59:57\tdaily", 0), 0u) << lines[1];
}

TEST_F(SaveHistoryProgramTest, ARestoreBringsBackTheCoinsOfACopyAndKeepsTheSaveItReplaced) {
    Play(save, Day(1));
    SetMoney(save, 555);
    Play(save, Day(2));  // the day's copy holds the 555 coins
    SetMoney(save, 7);
    ASSERT_EQ(Coins(Dump(save)), "7");
    ASSERT_EQ(List(save).size(), 1u);

    // The dump in the same run shows what the restore left, and the separate Dump after it that
    // the coins reached the disk.
    const ProgramRun restore = Run(save, "--restore-save 1 --dump-save");
    ASSERT_EQ(restore.status, 0) << restore.All();
    EXPECT_EQ(Coins(restore.out), "555");
    EXPECT_EQ(Coins(Dump(save)), "555");
    const auto lines = List(save);
    ASSERT_EQ(lines.size(), 2u);
    // The replaced save, with 7 coins, is the newest copy and takes number 1, so the copy just
    // restored moves to 2. A number therefore holds good just until another copy is taken.
    EXPECT_NE(lines[0].find("\trestore\tlevel 1\tcoins 7"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("\tdaily\tlevel 1\tcoins 555"), std::string::npos) << lines[1];
}

TEST_F(SaveHistoryProgramTest, ARestoreOfACopyThatIsNotThereChangesNothing) {
    Play(save, Day(1));
    Play(save, Day(2));
    const std::string before = Dump(save);
    const auto listed = List(save);
    struct Case {
        const char* n;
        int status;
        const char* says;
    };
    // Status 1 answers a well-formed number with no copy behind it, status 2 an argument that is
    // no usable number. 0 belongs to the second group because copies count from 1.
    const Case cases[] = {
        {"2", 1, "there is no copy 2 of the save; the history holds 1"},
        {"99", 1, "there is no copy 99"},
        {"0", 2, "--restore-save needs the number of a copy"},
        {"-1", 2, "--restore-save needs the number of a copy"},
        {"one", 2, "--restore-save needs the number of a copy"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = Run(save, std::string("--restore-save ") + c.n);
        EXPECT_EQ(run.status, c.status) << c.n << ": " << run.All();
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.n << ": " << run.err;
        EXPECT_EQ(Dump(save), before) << c.n;
        EXPECT_EQ(List(save), listed) << c.n;
    }
}

// A restore and a running game never touch one save at once: the folder's lock keeps it off.
TEST_F(SaveHistoryProgramTest, ARestoreWaitsForTheGameOnTheSaveToClose) {
    Play(save, Day(1));
    SetMoney(save, 555);
    Play(save, Day(2));
    SetMoney(save, 7);
    {
        // The test itself holds the lock, in the part of a running game. It is let go at the end
        // of the block, before Dump and List run the program on the same folder.
        const engine::SaveFolderLock game(save);
        ASSERT_EQ(game.Result(), engine::SaveFolderLock::Outcome::Taken);
        const ProgramRun run = Run(save, "--restore-save 1");
        EXPECT_EQ(run.status, 2) << run.All();
        EXPECT_NE(run.err.find("another copy of the game is running"), std::string::npos) << run.err;
    }
    EXPECT_EQ(Coins(Dump(save)), "7");
    EXPECT_EQ(List(save).size(), 1u);
}

// A rescue keeps what it could read: a save with a table the game never makes is set aside,
// and the history holds the rows carried into the fresh save, before play changes them.
TEST_F(SaveHistoryProgramTest, ARescueOfADamagedSaveKeepsACopyOfTheRowsItCouldRead) {
    Play(save, Day(1));
    SetMoney(save, 321);
    sqlite3* db = nullptr;
    // The extra table goes in through SQLite itself, so the file stays readable; it is the
    // unexpected layout that sets off the rescue.
    ASSERT_EQ(sqlite3_open((save / "save.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE junk (x)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    const ProgramRun run = Run(save, "--dump-save --now 2024-03-01T12:00:00");
    ASSERT_EQ(run.status, 0) << run.All();
    EXPECT_NE(run.err.find("a fresh save was started"), std::string::npos) << run.err;
    const auto lines = List(save);
    ASSERT_EQ(lines.size(), 1u);
    // The whole line can be compared because --now fixes the time and the copy is taken before
    // play can change the coins. It is the single entry, as the first play of a new pet kept none.
    EXPECT_EQ(lines[0], "1\t2024-03-01 12:00:00\trescue\tlevel 1\tcoins 321");
}

// ---------------------------------------------------------------- export and import

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

void Sql(const fs::path& file, const char* sql) {
    // sqlite3_open makes the file if there is none, which the case with another program's database
    // relies on.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST_F(SaveHistoryProgramTest, AnExportImportedOnAFreshFolderGivesTheSameSave) {
    Play(save, Day(1));
    SetMoney(save, 1234.5);
    Play(save, Day(2));
    const fs::path file = dir / "pet.tpsave";
    const ProgramRun exported = Run(save, "--export-save " + file.string());
    ASSERT_EQ(exported.status, 0) << exported.All();

    const fs::path fresh = dir / "fresh";
    const ProgramRun imported = Run(fresh, "--import-save " + file.string() + " --dump-save");
    ASSERT_EQ(imported.status, 0) << imported.All();
    // Whole dumps are compared, so any row lost or changed on the way shows, not just the coins.
    const std::string want = Dump(save);
    EXPECT_EQ(imported.out, want);
    EXPECT_EQ(Dump(fresh), want);
    EXPECT_EQ(Coins(want), "1234.5");
    // The (empty) save the import replaced is kept.
    const auto lines = List(fresh);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\timport\t"), std::string::npos) << lines[0];
}

TEST_F(SaveHistoryProgramTest, ADamagedForeignOrNewerFileIsRefusedAndChangesNothing) {
    Play(save, Day(1));
    const fs::path good = dir / "good.tpsave";
    ASSERT_EQ(Run(save, "--export-save " + good.string()).status, 0);
    SetMoney(save, 42);  // the save differs from the export, so an import that went through shows
    // This start gives the history a copy, so the comparison of lists below does not rest on an
    // empty one.
    Play(save, Day(2));
    const std::string bytes = ReadBytes(good);
    // The case with flipped bytes starts at offset 4096, so the file has to go on past that point.
    ASSERT_GT(bytes.size(), 4096u);

    struct Case {
        const char* name;
        const char* says;
        // Puts the bad file at the path given, or leaves nothing there for the case with no file.
        // The path is new for each case, which copy_file needs, as it fails on an existing target.
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"truncated", "is damaged", [&](const fs::path& f) { WriteBytes(f, bytes.substr(0, bytes.size() / 2)); }},
        {"a changed value", "is damaged (its check sum does not match",
         [&](const fs::path& f) {
             // A digit of the time stamp's text changed: every page still reads.
             std::string b = bytes;
             const auto at = b.find("sysStringstring-");
             ASSERT_NE(at, std::string::npos);
             // The text searched for is 16 characters long, so at + 17 is the second character
             // after it. A 1 becomes 2 and anything else becomes 1, so the byte changes whatever
             // it was.
             b[at + 17] = b[at + 17] == '1' ? '2' : '1';
             WriteBytes(f, b);
         }},
        {"flipped bytes in a page", "is damaged",
         [&](const fs::path& f) {
             std::string b = bytes;
             for (std::size_t i = 4096; i < 4096 + 16; ++i) b[i] = static_cast<char>(~b[i]);
             WriteBytes(f, b);
         }},
        {"a newer version", "was made by a newer version of Turtle Pet (format 2",
         [&](const fs::path& f) {
             // Starts from a good export and changes one row, so the refusal has to name the
             // version and not a damaged file.
             fs::copy_file(good, f);
             Sql(f, "UPDATE meta SET value = '2' WHERE name = 'format'");
         }},
        {"another game's file", "is not a Turtle Pet save (it is marked as another program's",
         [&](const fs::path& f) {
             fs::copy_file(good, f);
             Sql(f, "UPDATE meta SET value = 'other-game' WHERE name = 'game'");
         }},
        {"a SQLite file of another program", "is not a Turtle Pet save (it holds no game's mark)",
         [&](const fs::path& f) { Sql(f, "CREATE TABLE scores (name TEXT, score INTEGER); INSERT INTO scores VALUES ('x', 1)"); }},
        {"the save file itself", "is not a Turtle Pet save", [&](const fs::path& f) { fs::copy_file(save / "save.db", f); }},
        {"a text file", "is not a Turtle Pet save (it is no SQLite file)",
         [&](const fs::path& f) { WriteBytes(f, std::string(5000, 'x')); }},
        {"no file", "there is no file", [](const fs::path&) {}},
    };
    const std::string before = Dump(save);
    const auto listed = List(save);
    for (const Case& c : cases) {
        const fs::path file = dir / (std::string(c.name) + ".tpsave");
        c.make(file);
        // The case names bring spaces into the path, and the quotes keep it one argument.
        const ProgramRun run = Run(save, "--import-save \"" + file.string() + "\"");
        EXPECT_EQ(run.status, 1) << c.name << ": " << run.All();
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.name << ": " << run.err;
        EXPECT_EQ(Dump(save), before) << c.name;
        EXPECT_EQ(List(save), listed) << c.name << ": no copy is kept for an import that did not happen";
    }
}

// The settings' buttons: an export to the save folder's export file, and an import of one,
// whose pet the home scene then shows. The old home scene's own last save must not land on it.
TEST_F(SaveHistoryProgramTest, TheSettingsButtonsExportAndImportThroughTheExportFolder) {
    const fs::path other = dir / "other";
    Play(other, Day(1));
    SetMoney(other, 999);
    const fs::path input = dir / "export.txt";
    // The last click, at 0.9, has to fall within the one second that Play runs.
    WriteBytes(input, "at 0.3 click SettingsButton\nat 0.6 click SaveFileButton\nat 0.9 click ExportButton\n");
    Play(other, Day(2), "--input " + input.string());
    const fs::path exported = other / "export" / "turtle-pet-save.db";
    ASSERT_TRUE(fs::exists(exported));

    Play(save, Day(1));
    SetMoney(save, 5);
    // This save has exported nothing yet, and copy_file does not create folders, so the export
    // folder is made by hand.
    fs::create_directories(save / "export");
    fs::copy_file(exported, save / "export" / "turtle-pet-save.db");
    WriteBytes(input, "at 0.3 click SettingsButton\nat 0.6 click SaveFileButton\nat 0.9 click ImportButton\n");
    // This goes through Run and not Play because the output is needed. Four seconds leave about
    // three after the click at 0.9, so a late write of the old pet would show as 5 coins in place
    // of 999.
    const ProgramRun run = Run(save, "--headless --now " + Day(2) + "T10:00:00 --seconds 4 --dump-save --input " + input.string());
    ASSERT_EQ(run.status, 0) << run.All();
    EXPECT_NE(run.err.find("Imported the save from"), std::string::npos) << run.err;
    EXPECT_EQ(Coins(run.out), "999");
    bool kept = false;
    // The line is searched for and not taken by number, because the start on day 2 also put a
    // daily copy of the 5 coins in the list; the kind tells the two apart.
    for (const std::string& line : List(save)) kept = kept || line.find("\timport\tlevel 1\tcoins 5") != std::string::npos;
    EXPECT_TRUE(kept) << "the replaced save, with its 5 coins, is in the history";

    // A damaged file in its place is refused, and the pet stays.
    WriteBytes(save / "export" / "turtle-pet-save.db", "not a save");
    const ProgramRun refused = Run(save, "--headless --now " + Day(2) + "T11:00:00 --seconds 2 --dump-save --input " + input.string());
    // A refusal through the button is reported while the game runs on and ends with status 0,
    // whereas a refused --import-save on the command line ends with 1.
    ASSERT_EQ(refused.status, 0) << refused.All();
    EXPECT_NE(refused.err.find("Import refused"), std::string::npos) << refused.err;
    EXPECT_EQ(Coins(refused.out), "999");
}

}  // namespace
