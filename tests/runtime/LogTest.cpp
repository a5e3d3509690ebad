/*
 * Checks the logger's outputs: the level filter on stderr, the in-memory capture, the text of one
 * line, and the log file with its rotation. The logger's settings are static and shared by all
 * tests, so StderrCapture and LogFileTest put them back in their destructors. The file tests
 * attach a file, log, detach it with an empty path, and only then read the result from disk.
 */
#include "platform/core/Log.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// stderr as the player's terminal sees it, for the length of a test.
struct StderrCapture {
    // Must stay declared before old, whose initializer already uses this stream's buffer.
    std::ostringstream text;
    std::streambuf* old = std::cerr.rdbuf(text.rdbuf());
    ~StderrCapture() {
        // Runs before text is destroyed, so std::cerr is never left pointing at a dead buffer.
        std::cerr.rdbuf(old);
        Logger::SetStderrLevel(LogLevel::Info);
    }
};

// A file that cannot be opened gives an empty list.
std::vector<std::string> ReadLines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

TEST(LogLevels, TheTerminalGetsInfoAndUpUnlessVerboseWhileCapturesGetEverythingAsGiven) {
    StderrCapture err;
    LogCapture capture;
    Log("oldDate: 01/01/2024 10:00:00");
    LogInfo("notice");
    LogWarning("careful");
    Logger::SetStderrLevel(LogLevel::Debug);
    Log(" dwa ");
    const std::string shown = err.text.str();
    EXPECT_EQ(shown.find("oldDate"), std::string::npos) << shown;
    EXPECT_NE(shown.find(" info LogTest.cpp:"), std::string::npos) << shown;
    EXPECT_NE(shown.find(" warning LogTest.cpp:"), std::string::npos) << shown;
    EXPECT_NE(shown.find(" debug LogTest.cpp:"), std::string::npos) << "--verbose shows the debug lines: " << shown;
    EXPECT_EQ(capture.Lines(), (std::vector<LogLine>{{LogLevel::Debug, "oldDate: 01/01/2024 10:00:00"},
                                                     {LogLevel::Info, "notice"},
                                                     {LogLevel::Warning, "careful"},
                                                     {LogLevel::Debug, " dwa "}}));
}

TEST(LogLines, OneEventIsOneLineWithTimeLevelAndSource) {
    struct Case {
        LogLevel level;
        std::string text;
        std::string line;
    };
    // Line breaks inside the text come out as a backslash and a letter, so the only real newline
    // is the one ending the event. An empty text still keeps the space after the colon.
    const Case cases[] = {
        {LogLevel::Debug, "hunger 50", "2024-01-01 10:00:00.000 debug Stats.cpp:7: hunger 50\n"},
        {LogLevel::Error, "two\nlines\r", "2024-01-01 10:00:00.000 error Stats.cpp:7: two\\nlines\\r\n"},
        {LogLevel::Warning, "", "2024-01-01 10:00:00.000 warning Stats.cpp:7: \n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Logger::FormatLine("2024-01-01 10:00:00.000", c.level, "Stats.cpp:7", c.text), c.line);
}

struct LogFileTest : ::testing::Test {
    fs::path dir = testsupport::TestScratchDir("tp-log");
    fs::path file = dir / "log.txt";
    LogFileTest() {
        fs::remove_all(dir);
        fs::create_directories(dir);
        Logger::SetEcho(false);
    }
    ~LogFileTest() override {
        // Detaches the logger before its directory is deleted.
        Logger::SetFile({});
        Logger::SetEcho(true);
        fs::remove_all(dir);
    }
};

TEST_F(LogFileTest, TheFileGetsEveryLevelWithItsSource) {
    Logger::SetFile(file);
    Log("debug line");
    // The given source, "cloud", takes the place of the file name and line number.
    LogFrom(LogLevel::Info, "cloud", "relayed");
    Logger::SetFile({});
    const auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(" debug LogTest.cpp:"), std::string::npos) << lines[0];
    EXPECT_TRUE(lines[0].ends_with(": debug line")) << lines[0];
    EXPECT_NE(lines[1].find(" info cloud: relayed"), std::string::npos) << lines[1];
}

TEST_F(LogFileTest, AFullFileIsRotatedKeepingTheNewestLinesInOrderAndOnlyThreeOldFiles) {
    constexpr std::uintmax_t kLimit = 300;
    Logger::SetFile(file, kLimit, 3);
    // Each line takes over 50 bytes, so 100 lines far exceed the four files of 300 bytes and the
    // oldest must be dropped.
    for (int i = 0; i < 100; ++i) Log("line " + std::to_string(1000 + i));
    Logger::SetFile({});
    EXPECT_FALSE(fs::exists(dir / "log.txt.4"));
    std::vector<std::string> all;
    // Oldest file first, so the lines join up in the order they were logged.
    for (const fs::path& f : {dir / "log.txt.3", dir / "log.txt.2", dir / "log.txt.1", file}) {
        ASSERT_TRUE(fs::exists(f)) << f;
        EXPECT_LE(fs::file_size(f), kLimit) << f;
        for (const auto& l : ReadLines(f)) all.push_back(l.substr(l.rfind(' ') + 1));
    }
    // Contiguous up to the very last line: rotation loses only the oldest.
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.back(), "1099");
    for (std::size_t i = 1; i < all.size(); ++i) EXPECT_EQ(std::stoi(all[i]), std::stoi(all[i - 1]) + 1) << i;
}

TEST_F(LogFileTest, AFileAlreadyFullFromTheLastLaunchIsRotatedAtTheFirstLine) {
    // 400 letters and a newline make 401 bytes, already past the limit of 300. The temporary
    // stream closes at the end of this statement, so the bytes are on disk before the logger opens
    // the file.
    std::ofstream(file) << std::string(400, 'x') << "\n";
    Logger::SetFile(file, 300, 3);
    Log("fresh");
    Logger::SetFile({});
    // The old content moves over whole, though it is larger than the limit.
    EXPECT_EQ(fs::file_size(dir / "log.txt.1"), 401u);
    const auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].ends_with(": fresh"));
}

}  // namespace
