#include "platform/runtime/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

TEST(CommandLineParser, ReadsEveryOption) {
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
    EXPECT_EQ(o.now->ToIsoString().rfind("2024-01-01T10:00:00", 0), 0u);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.scene, 3);
    EXPECT_EQ(o.screenshot, "o.png");
    EXPECT_EQ(o.screenshotAt, 1.0);
    EXPECT_TRUE(o.dumpSave);
}

TEST(CommandLineParser, RefusesWhatItCannotUse) {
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
    };
    for (const Case& c : cases) EXPECT_EQ(CommandLine::Parse(c.args).error, c.error);
}

TEST(CommandLineParser, LaterServicesAddTheirOwnOptions) {
    std::string url;
    CommandLine::AddOption({"--cloud", "URL", "use this cloud server", [&](const std::string& v) { url = v; }});
    const auto r = CommandLine::Parse({"--cloud", "http://127.0.0.1:8080", "--headless"});
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(url, "http://127.0.0.1:8080");
    EXPECT_NE(CommandLine::Help().find("--cloud URL"), std::string::npos);
    EXPECT_EQ(CommandLine::Parse({"--cloud"}).error, "--cloud needs a value");
    CommandLine::ClearOptions();
    EXPECT_EQ(CommandLine::Parse({"--cloud", "x"}).error, "unknown option --cloud");
}

}  // namespace
