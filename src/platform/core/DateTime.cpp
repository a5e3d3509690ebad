/*
 * Converts moments between 100-nanosecond ticks, calendar parts, text and a 64-bit saved form.
 * Ticks count from 0001-01-01 while the calendar arithmetic counts days from 1970-01-01, and
 * kUnixEpochTicks joins the two. Local and universal time are linked by asking the C library for
 * the zone's offset at the moment in question, since daylight saving changes it. Divisions down to
 * seconds and days go through FloorDiv, so that moments before 1970 fall on the correct day.
 */
#include "platform/core/DateTime.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace engine {
namespace {

constexpr std::int64_t kTicksPerSecond = TimeSpan::kTicksPerSecond;
constexpr std::int64_t kTicksPerDay = kTicksPerSecond * 86400;
// In the saved form the top bit marks a local moment, whose ticks are nevertheless stored as
// universal time. The next bit marks a universal one, and the low 62 bits hold the ticks.
constexpr std::uint64_t kLocalMask = 0x8000000000000000ull;
constexpr std::uint64_t kKindUtc = 0x4000000000000000ull;
constexpr std::int64_t kTicksMask = 0x3FFFFFFFFFFFFFFFll;
constexpr std::int64_t kTicksCeiling = 0x4000000000000000ll;
constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999ll;  // 9999-12-31 23:59:59.9999999

// Days since 1970-01-01 of a civil date (proleptic Gregorian), and back.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // With March as month 0, (153 * month + 2) / 5 gives the days before a month: 31 for April, 61
    // for May.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years, or 146097 days. For 1970-01-01 the era is 4 and doe is 135080, so
    // 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& y, unsigned& m, unsigned& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days passed so far, so that dividing by 365 cannot run into the next
    // year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    // January and February go back to the calendar year they belong to, undoing the shift in
    // DaysFromCivil.
    y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

// Rounds down where plain division rounds towards zero: -1 / 86400 gives -1, the day before, not
// 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Seconds east of universal time in force at a universal moment.
std::int64_t OffsetAtUniversal(std::int64_t utcTicks) {
    const std::time_t t = static_cast<std::time_t>(FloorDiv(utcTicks - DateTime::kUnixEpochTicks, kTicksPerSecond));
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return 0;
    return tm.tm_gmtoff;
}

// Seconds east of universal time in force at a local wall-clock moment.
std::int64_t OffsetAtLocal(std::int64_t localTicks) {
    const std::int64_t localSeconds = FloorDiv(localTicks - DateTime::kUnixEpochTicks, kTicksPerSecond);
    std::int64_t days = FloorDiv(localSeconds, 86400);
    std::int64_t rest = localSeconds - days * 86400;
    int y;
    unsigned m, d;
    CivilFromDays(days, y, m, d);
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = static_cast<int>(m) - 1;
    tm.tm_mday = static_cast<int>(d);
    tm.tm_hour = static_cast<int>(rest / 3600);
    tm.tm_min = static_cast<int>(rest / 60 % 60);
    tm.tm_sec = static_cast<int>(rest % 60);
    // A negative value lets mktime decide whether daylight saving is in force.
    tm.tm_isdst = -1;
    const std::time_t utc = std::mktime(&tm);
    if (utc == static_cast<std::time_t>(-1)) return 0;
    // At UTC+2, local 12:00 is 10:00 universal, so the difference is 7200 seconds.
    return localSeconds - static_cast<std::int64_t>(utc);
}

}  // namespace

DateTime DateTime::UtcNow() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
    return {kUnixEpochTicks + ticks, Kind::Universal};
}

DateTime DateTime::Now() { return UtcNow().ToLocal(); }

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second, Kind k) {
    // Nothing is range-checked here; ParseIso checks its fields before calling.
    const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    const std::int64_t secs = days * 86400 + hour * 3600 + minute * 60 + second;
    return {kUnixEpochTicks + secs * kTicksPerSecond, k};
}

std::optional<DateTime> DateTime::ParseIso(std::string_view text) {
    // Digits exactly where the form has them: sscanf's %d would take signs and blanks too
    // ("2024-01-01T-1:-1:-1"), and every field is checked against the calendar.
    constexpr std::string_view kForm = "dddd-dd-ddTdd:dd:dd";
    if (text.size() < kForm.size()) return std::nullopt;
    for (std::size_t i = 0; i < kForm.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kForm[i] == 'd' ? !digit : text[i] != kForm[i]) return std::nullopt;
    }
    auto field = [&](std::size_t at, std::size_t width) {
        int v = 0;
        for (std::size_t i = at; i < at + width; ++i) v = v * 10 + (text[i] - '0');
        return v;
    };
    const int y = field(0, 4), mo = field(5, 2), d = field(8, 2), h = field(11, 2), mi = field(14, 2), s = field(17, 2);
    // The month must be checked before it indexes kDays below. A leap second, written as 60, is
    // refused.
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || h > 23 || mi > 59 || s > 59) return std::nullopt;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // February gets its extra day here: 2024-02-29 passes, 2023-02-29 does not.
    if (d > kDays[mo - 1] + (mo == 2 && leap ? 1 : 0)) return std::nullopt;
    std::string_view rest = text.substr(kForm.size());
    std::int64_t fraction = 0;
    if (!rest.empty() && rest.front() == '.') {
        rest.remove_prefix(1);
        if (rest.empty() || rest.front() < '0' || rest.front() > '9') return std::nullopt;
        std::int64_t scale = kTicksPerSecond;
        while (!rest.empty() && rest.front() >= '0' && rest.front() <= '9') {
            // Each digit is worth a tenth of the one before: ".25" adds 2,000,000 + 500,000 ticks.
            // After seven digits the scale is 0, so further digits are accepted but add nothing.
            scale /= 10;
            fraction += (rest.front() - '0') * scale;
            rest.remove_prefix(1);
        }
    }
    // Text without a zone mark is local. Only "Z" is understood, so an offset such as "+02:00" is
    // left over and refused below.
    Kind k = Kind::Local;
    if (rest == "Z") {
        k = Kind::Universal;
        rest = {};
    }
    if (!rest.empty()) return std::nullopt;
    DateTime dt = FromParts(y, mo, d, h, mi, s, k);
    dt.ticks += fraction;
    return dt;
}

DateTime DateTime::ToUniversal() const {
    if (kind == Kind::Universal) return *this;
    return {ticks - OffsetAtLocal(ticks) * kTicksPerSecond, Kind::Universal};
}

DateTime DateTime::ToLocal() const {
    if (kind == Kind::Local) return *this;
    return {ticks + OffsetAtUniversal(ticks) * kTicksPerSecond, Kind::Local};
}

std::int64_t DateTime::ToBinary() const {
    std::int64_t utc = ToUniversal().ticks;
    // A local time early on 0001-01-01 can lie before tick 0 in universal time. Adding 2^62 keeps
    // it within the 62 tick bits, so -1 is stored as 2^62 - 1.
    if (utc < 0) utc += kTicksCeiling;
    // The local mark is set whatever the kind, so a universal moment comes back from FromBinary as
    // local, at the same instant.
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(utc) | kLocalMask);
}

std::optional<DateTime> DateTime::FromBinary(std::int64_t data) {
    if (static_cast<std::uint64_t>(data) & kLocalMask) {
        const auto moment = MomentFromBinary(data);
        if (!moment) return std::nullopt;
        const DateTime local = moment->ToLocal();
        // The moment was allowed a day of slack at both ends; the local time it gives must fit the
        // calendar exactly.
        if (local.ticks < 0 || local.ticks > kMaxTicks) return std::nullopt;
        return local;
    }
    const std::int64_t t = data & kTicksMask;
    if (t < 0 || t > kMaxTicks) return std::nullopt;
    return DateTime{t, (static_cast<std::uint64_t>(data) & kKindUtc) ? Kind::Universal : Kind::Local};
}

std::optional<DateTime> DateTime::MomentFromBinary(std::int64_t data) {
    const auto bits = static_cast<std::uint64_t>(data);
    std::int64_t t = data & kTicksMask;
    if (bits & kLocalMask) {
        // Universal ticks just before 0001-01-01 wrap around to the top of the 62 bits.
        if (t > kTicksCeiling - kTicksPerDay) t -= kTicksCeiling;
        // The universal form of a valid local time may lie past either end of the calendar by the
        // zone's offset, hence the day of slack.
        if (t < -kTicksPerDay || t > kMaxTicks + kTicksPerDay) return std::nullopt;
        return DateTime{t, Kind::Universal};
    }
    if (t < 0 || t > kMaxTicks) return std::nullopt;
    if (bits & kKindUtc) return DateTime{t, Kind::Universal};
    // Unmarked ticks are taken as local wall time in the current zone.
    return DateTime{t, Kind::Local}.ToUniversal();
}

// The calendar parts of a moment, in whatever kind it holds.
struct CivilParts {
    int year;
    unsigned month, day;
    int hour, minute, second;
};

static CivilParts Civil(std::int64_t ticks) {
    // The fraction of a second is dropped here, so neither text form shows it.
    const std::int64_t secs = FloorDiv(ticks - DateTime::kUnixEpochTicks, kTicksPerSecond);
    const std::int64_t days = FloorDiv(secs, 86400);
    const std::int64_t rest = secs - days * 86400;
    CivilParts c{};
    CivilFromDays(days, c.year, c.month, c.day);
    c.hour = static_cast<int>(rest / 3600);
    c.minute = static_cast<int>(rest / 60 % 60);
    c.second = static_cast<int>(rest % 60);
    return c;
}

std::string DateTime::ToString() const {
    const CivilParts c = Civil(ticks);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02u/%02u/%04d %02d:%02d:%02d", c.month, c.day, c.year, c.hour, c.minute, c.second);
    return buf;
}

std::string DateTime::ToIsoString() const {
    const CivilParts c = Civil(ticks);
    char buf[48];
    // The "Z" keeps the kind, so ParseIso reads the text back as the same moment to the second,
    // for years 1 to 9999.
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d%s", c.year, c.month, c.day, c.hour, c.minute, c.second,
                  kind == Kind::Universal ? "Z" : "");
    return buf;
}

// Both sides become universal first, so moments of different kinds can be subtracted: local 12:00
// at UTC+2 minus universal 10:00 on the same day is zero.
TimeSpan DateTime::operator-(const DateTime& other) const { return {ToUniversal().ticks - other.ToUniversal().ticks}; }

}  // namespace engine
