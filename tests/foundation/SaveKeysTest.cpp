#include "foundation/SaveKeys.h"
#include "platform/core/DateTime.h"
#include "support/ScopedZone.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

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

DateTime Utc(int y, int mo, int d, int h, int mi) { return DateTime::FromParts(y, mo, d, h, mi, 0, DateTime::Kind::Universal); }

TEST(SysStringTest, NewYearUniversalTimeHasTheKnownFormInEveryZone) {
    for (const char* zone : {"UTC", "Europe/Warsaw", "America/New_York", "Australia/Lord_Howe"}) {
        testsupport::ScopedZone in(zone);
        const DateTime utc = Utc(2024, 1, 1, 0, 0);
        // The writer may be handed the local reading or the instant: the stamp is the same.
        EXPECT_EQ(keys::EncodeSysString(utc), "-8584975396854775808") << zone;
        EXPECT_EQ(keys::EncodeSysString(utc.ToLocal()), "-8584975396854775808") << zone;
        EXPECT_EQ(keys::DecodeSysString("-8584975396854775808"), utc) << zone;
    }
    testsupport::ScopedZone warsaw("Europe/Warsaw");
    EXPECT_EQ(keys::DecodeSysString("-8584975396854775808")->ToLocal().ToString(), "01/01/2024 01:00:00");
}

// Each instant comes back as itself, the two that share one local reading at the end of summer
// time included (a stamp read back as a local reading could not tell them apart).
TEST(SysStringTest, StampsAreInstantsThroughBothDaylightSavingChanges) {
    struct Case {
        const char* zone;
        DateTime moment;
        const char* shownLocal;
    };
    const Case cases[] = {
        {"Europe/Warsaw", Utc(2027, 3, 28, 0, 30), "03/28/2027 01:30:00"},
        {"Europe/Warsaw", Utc(2027, 3, 28, 1, 30), "03/28/2027 03:30:00"},
        {"Europe/Warsaw", Utc(2027, 10, 31, 0, 30), "10/31/2027 02:30:00"},
        {"Europe/Warsaw", Utc(2027, 10, 31, 1, 30), "10/31/2027 02:30:00"},
        {"America/New_York", Utc(2027, 11, 7, 5, 30), "11/07/2027 01:30:00"},
        {"America/New_York", Utc(2027, 11, 7, 6, 30), "11/07/2027 01:30:00"},
        {"Asia/Tokyo", Utc(2027, 3, 28, 0, 30), "03/28/2027 09:30:00"},
        {"Australia/Lord_Howe", Utc(2027, 4, 3, 14, 45), "04/04/2027 01:45:00"},
        {"Australia/Lord_Howe", Utc(2027, 4, 3, 15, 15), "04/04/2027 01:45:00"},
    };
    for (const Case& c : cases) {
        testsupport::ScopedZone in(c.zone);
        const auto back = keys::DecodeSysString(keys::EncodeSysString(c.moment));
        ASSERT_TRUE(back.has_value()) << c.zone << " " << c.shownLocal;
        EXPECT_EQ(*back, c.moment) << c.zone << " " << c.shownLocal;
        EXPECT_EQ(back->ToLocal().ToString(), c.shownLocal) << c.zone;
    }
}

// The 64-bit form with bit 63 clear holds wall-clock ticks (kind bits 00) or universal ticks
// (bit 62 set): a stamp of either kind is read as the instant it names, converted once.
TEST(SysStringTest, TheOtherKindsOfTheSixtyFourBitFormAreReadAsTheirInstants) {
    struct Case {
        const char* zone;
        const char* reading;  // the wall clock of the stamp
        DateTime moment;
    };
    const Case cases[] = {
        {"Europe/Warsaw", "2027-03-28T01:30:00", Utc(2027, 3, 28, 0, 30)},
        {"Europe/Warsaw", "2027-03-28T03:30:00", Utc(2027, 3, 28, 1, 30)},
        {"America/New_York", "2027-03-14T03:30:00", Utc(2027, 3, 14, 7, 30)},
        {"Asia/Tokyo", "2024-01-01T09:00:00", Utc(2024, 1, 1, 0, 0)},
        {"Australia/Lord_Howe", "2027-10-03T03:00:00", Utc(2027, 10, 2, 16, 0)},
    };
    for (const Case& c : cases) {
        testsupport::ScopedZone in(c.zone);
        const std::int64_t wallTicks = DateTime::ParseIso(c.reading)->ticks;
        EXPECT_EQ(keys::DecodeSysString(std::to_string(wallTicks)), c.moment) << c.zone << " " << c.reading;
        const std::int64_t utcForm = c.moment.ticks | (std::int64_t{1} << 62);
        EXPECT_EQ(keys::DecodeSysString(std::to_string(utcForm)), c.moment) << c.zone << " " << c.reading;
    }
}

TEST(SysStringTest, UnreadableStampsAreRefused) {
    for (const char* bad : {"", "abc", "12x", "-", " -8584975396854775808", "99999999999999999999"})
        EXPECT_FALSE(keys::DecodeSysString(bad).has_value()) << '"' << bad << '"';
}

}  // namespace
