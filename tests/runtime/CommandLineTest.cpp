/*
 * Feeds whole argument lists to CommandLine::Parse and checks the options and the error text that
 * come back. An empty error means the list was accepted. Options registered with AddOption outlive
 * a single Parse call, so a test that adds one has to end with ClearOptions, or the option would
 * still be known to the tests after it.
 */
#include "platform/runtime/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

TEST(CommandLineParser, ReadsEveryOption) {
    // --frames cannot join this list, because together with --seconds it is refused. --at is
    // accepted here because --screenshot is given as well.
    const auto r = CommandLine::Parse({"--headless", "--save-dir", "/tmp/s", "--seconds", "2.5", "--input", "in.txt", "--now",
                                       "2024-01-01T10:00:00", "--seed", "42", "--scene", "3", "--screenshot", "o.png", "--at",
                                       "1", "--dump-save"});
    ASSERT_EQ(r.error, "");
    const RunOptions& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.saveDir, "/tmp/s");
    EXPECT_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.inputFile, "in.txt");
    ASSERT_TRUE(o.now);
    // Just the beginning is compared, so the text may go on after the seconds without failing the
    // test.
    EXPECT_EQ(o.now->ToIsoString().rfind("2024-01-01T10:00:00", 0), 0u);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.scene, 3);
    EXPECT_EQ(o.screenshot, "o.png");
    EXPECT_EQ(o.screenshotAt, 1.0);
    EXPECT_TRUE(o.dumpSave);
}

TEST(CommandLineParser, RefusesWhatItCannotUse) {
    // `args` is one complete command line and `error` the exact message, so a change of wording in
    // the parser has to be made here too.
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"--fly"}, "unknown option --fly"},
        {{"--frames", "0"}, "--frames needs a whole number of at least 1, not \"0\""},
        {{"--seconds"}, "--seconds needs a value"},
        {{"--seconds", "-1"}, "--seconds needs a number of seconds, not \"-1\""},
        {{"--frames", "2", "--seconds", "1"}, "give --seconds or --frames, not both"},
        {{"--at", "1"}, "--at needs --screenshot"},
        {{"--now", "noon"}, "--now needs a time like 2024-01-01T10:00:00, not \"noon\""},
        // Past what a run's frame count holds: once cast, 1e18 seconds ran one frame.
        {{"--seconds", "1e18"}, "--seconds takes at most 1000000000 seconds, not \"1e18\""},
        {{"--seconds", "1000000000.5"}, "--seconds takes at most 1000000000 seconds, not \"1000000000.5\""},
        {{"--screenshot", "o.png", "--at", "1e300"}, "--at takes at most 1000000000 seconds, not \"1e300\""},
        {{"--frames", "60000000001"}, "--frames takes at most 60000000000 frames, not \"60000000001\""},
        {{"--frames", "99999999999999999999"}, "--frames takes at most 60000000000 frames, not \"99999999999999999999\""},
        {{"--frames", "-5"}, "--frames needs a whole number of at least 1, not \"-5\""},
        {{"--now", "2024-02-30T10:00:00"}, "--now needs a time like 2024-01-01T10:00:00, not \"2024-02-30T10:00:00\""},
        {{"--now", "2024-01-01T-1:-1:-1"}, "--now needs a time like 2024-01-01T10:00:00, not \"2024-01-01T-1:-1:-1\""},
        {{"--save-dir", ""}, "--save-dir needs a value"},
        {{"--input", ""}, "--input needs a value"},
        {{"--export-save"}, "--export-save needs a value"},
        {{"--restore-save", "2", "--import-save", "pet.db"},
         "give one of --list-saves, --restore-save, --export-save and --import-save at a time"},
        {{"--list-saves", "--export-save", "pet.db"},
         "give one of --list-saves, --restore-save, --export-save and --import-save at a time"},
    };
    for (const Case& c : cases) EXPECT_EQ(CommandLine::Parse(c.args).error, c.error);
    // The largest values still run.
    EXPECT_EQ(CommandLine::Parse({"--seconds", "1000000000"}).options.seconds, 1e9);
    // Both limits describe the same run: 1,000,000,000 seconds at 60 frames a second are
    // 60,000,000,000 frames. Change one and the other has to follow.
    EXPECT_EQ(CommandLine::Parse({"--frames", "60000000000"}).options.frames, 60'000'000'000L);
}

TEST(CommandLineParser, LaterServicesAddTheirOwnOptions) {
    std::string url;
    // The handler holds `url` by reference, so the option must be cleared before this function
    // returns. The empty string it returns means the value was accepted.
    CommandLine::AddOption({"--cloud", "URL", "use this cloud server", [&](const std::string& v) {
                               url = v;
                               return std::string();
                           }});
    const auto r = CommandLine::Parse({"--cloud", "http://127.0.0.1:8080", "--headless"});
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(url, "http://127.0.0.1:8080");
    EXPECT_NE(CommandLine::Help().find("--cloud URL"), std::string::npos);
    // The handler has no such message: Parse itself refuses a missing value, before any handler
    // could see it.
    EXPECT_EQ(CommandLine::Parse({"--cloud"}).error, "--cloud needs a value");
    CommandLine::ClearOptions();
    EXPECT_EQ(CommandLine::Parse({"--cloud", "x"}).error, "unknown option --cloud");
}

TEST(CommandLineParser, AValueALaterServiceRefusesStopsTheParseWithItsReason) {
    bool off = false;
    // Whatever text the handler returns becomes the error of the parse. It sets `off` after its
    // check, so a refused value such as "maybe" leaves the variable as it was.
    CommandLine::AddOption({"--ads", "on|off", "ads", [&](const std::string& v) -> std::string {
                                if (v != "on" && v != "off") return "--ads wants on or off, not \"" + v + "\"";
                                off = v == "off";
                                return {};
                            }});
    EXPECT_EQ(CommandLine::Parse({"--ads", "maybe", "--headless"}).error, "--ads wants on or off, not \"maybe\"");
    // --headless stands after the refused value, so it keeps its default of false.
    EXPECT_FALSE(CommandLine::Parse({"--ads", "maybe", "--headless"}).options.headless) << "nothing after it is read";
    EXPECT_EQ(CommandLine::Parse({"--ads", "off"}).error, "");
    EXPECT_TRUE(off);
    CommandLine::ClearOptions();
}

}  // namespace
