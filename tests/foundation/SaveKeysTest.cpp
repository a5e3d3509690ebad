#include "foundation/SaveKeys.h"
#include "platform/core/DateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace engine;
namespace keys = foundation::SaveKeys;

namespace {

TEST(SaveKeysTest, KeysJoinTheirPartsWithoutSeparators) {
    EXPECT_EQ(keys::ItemCount("fruit", 3), "fruit3");
    EXPECT_EQ(keys::ItemCount("toothbrush", 12), "toothbrush12");
    EXPECT_EQ(keys::RoomPart(0, "floor"), "room0floor");
    EXPECT_EQ(keys::RoomPart(4, "floorStrip"), "room4floorStrip");
    EXPECT_EQ(keys::PartColor("Head"), "ColorHead");
    EXPECT_EQ(keys::PartColorUnlocked("Head", 7), "Headcolor7");
    EXPECT_EQ(keys::RoomColorBought(5), "roomColor5");
    EXPECT_EQ(keys::FrameUnlocked(2), "Frame2");
    EXPECT_EQ(keys::FrameForRoom(3), "FrameForRoom3");
}

struct SysStringTest : ::testing::Test {
    // Pin the zone so the local conversions are the same on every machine.
    SysStringTest() {
        const char* tz = std::getenv("TZ");
        saved = tz ? tz : "";
        hadTz = tz != nullptr;
        setenv("TZ", "Europe/Warsaw", 1);
        tzset();
    }
    ~SysStringTest() override {
        if (hadTz)
            setenv("TZ", saved.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    std::string saved;
    bool hadTz = false;
};

TEST_F(SysStringTest, NewYearUniversalTimeHasTheKnownForm) {
    const DateTime utc = DateTime::FromParts(2024, 1, 1, 0, 0, 0, DateTime::Kind::Universal);
    const std::string text = keys::EncodeSysString(utc.ToLocal());
    EXPECT_EQ(text, "-8584975396854775808");
    auto back = keys::DecodeSysString(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->kind, DateTime::Kind::Local);
    EXPECT_EQ(*back, utc.ToLocal());
    EXPECT_EQ(back->ToString(), "01/01/2024 01:00:00");  // Warsaw is an hour ahead in winter
}

TEST_F(SysStringTest, UnreadableStampsAreRefused) {
    for (const char* bad : {"", "abc", "12x", "-", " -8584975396854775808", "99999999999999999999"})
        EXPECT_FALSE(keys::DecodeSysString(bad).has_value()) << '"' << bad << '"';
}

}  // namespace
