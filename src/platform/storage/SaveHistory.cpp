/*
 * Keeps the copies as files whose names carry their time and kind, so the folder itself is the
 * record: Parse turns a name back into a snapshot, and List, NewFile and Trim work from what they
 * find there. Take and KeepDamaged each choose a name, fill the file and then trim with the new
 * file protected. Replace puts a Take before the swap of the rows. An object remembers only its
 * folder and the last day it looked at, while the summary keys are shared by the whole process.
 */
#include "platform/storage/SaveHistory.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace engine {
namespace fs = std::filesystem;
namespace {

constexpr std::int64_t kTicksPerDay = TimeSpan::kTicksPerSecond * 86400;
constexpr std::size_t kStampLength = 19;  // 2024-01-01T10-00-00

// Index 0 is the level's key and 1 the coins'. The pair is made at first use, so it is ready even
// for a caller that runs during static initialization.
std::string& SummaryKey(int which) {
    static std::string keys[2];
    return keys[which];
}

// The local time to the second, with "-" where the clock's ":" would not do in a file name.
std::string Stamp(DateTime local) {
    std::string stamp = local.ToIsoString();
    for (char& c : stamp)
        if (c == ':') c = '-';
    return stamp;
}

// "2024-01-01T10-00-00-daily.db" and "...-daily-2.db" (a second copy within a second).
std::optional<SaveHistory::Snapshot> Parse(const fs::path& file) {
    const std::string name = file.filename().string();
    // The shortest name that passes has 24 characters: the stamp, "-", one letter and ".db". The
    // length is tested first, so the index after it is in range.
    if (name.size() < kStampLength + 5 || file.extension() != ".db" || name[kStampLength] != '-') return std::nullopt;
    std::string stamp = name.substr(0, kStampLength);
    // Undoes Stamp for the time part alone: "T10-00-00" becomes "T10:00:00", and the dashes of the
    // date stay.
    stamp[13] = stamp[16] = ':';
    const auto time = DateTime::ParseIso(stamp);
    if (!time) return std::nullopt;
    // For "2024-01-01T10-00-00-daily-2.db", 31 characters long, this takes 8 from index 20,
    // "daily-2", and the cut at the dash leaves "daily".
    std::string kind = name.substr(kStampLength + 1, name.size() - kStampLength - 4);
    if (const auto dash = kind.find('-'); dash != std::string::npos) kind.resize(dash);
    // A .db file of an unknown kind is no snapshot, so it is neither listed nor counted or deleted
    // by Trim.
    for (const char* known : {SaveHistory::kDaily, SaveHistory::kRescue, SaveHistory::kDamaged, SaveHistory::kRestore,
                              SaveHistory::kImport})
        if (kind == known) {
            std::error_code ec;
            const auto bytes = fs::file_size(file, ec);
            // A size that cannot be read counts as 0 towards kMaxBytes, and the copy is still
            // listed.
            return SaveHistory::Snapshot{file, *time, kind, ec ? 0 : bytes};
        }
    return std::nullopt;
}

std::int64_t Day(DateTime local) { return local.ticks / kTicksPerDay; }

}  // namespace

SaveHistory::SaveHistory(fs::path saveFolder) : folder_(std::move(saveFolder) / "history") {}

void SaveHistory::SetSummaryKeys(std::string levelKey, std::string coinsKey) {
    SummaryKey(0) = std::move(levelKey);
    SummaryKey(1) = std::move(coinsKey);
}
const std::string& SaveHistory::LevelKey() { return SummaryKey(0); }
const std::string& SaveHistory::CoinsKey() { return SummaryKey(1); }

std::vector<SaveHistory::Snapshot> SaveHistory::List() const {
    std::vector<Snapshot> out;
    std::error_code ec;
    // With the error code, a folder that does not exist yet gives an empty list instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(folder_, ec))
        if (auto snapshot = Parse(entry.path())) out.push_back(std::move(*snapshot));
    // The names sort as their times do; a later copy within one second has the longer name.
    std::sort(out.begin(), out.end(), [](const Snapshot& a, const Snapshot& b) {
        const std::string x = a.file.filename().string(), y = b.file.filename().string();
        // Of one kind within one second, "-daily-10.db" so comes before "-daily-9.db"; compared as
        // text, the 9 would come first.
        return x.size() != y.size() && x.compare(0, kStampLength, y, 0, kStampLength) == 0 ? x.size() > y.size() : x > y;
    });
    return out;
}

void SaveHistory::TakeDailyIfDue(const SaveStore& store) {
    const std::int64_t today = Day(Clock::Now());
    if (checkedDay_ == today) return;
    // Set before the work, so that a copy that fails is not tried again by this object at every
    // write of the same day.
    checkedDay_ = today;
    if (store.All().empty()) return;  // a brand-new pet: nothing to go back to yet
    // The folder is asked too, since an earlier run of the game may have made today's copy.
    for (const Snapshot& s : List())
        if (s.kind == kDaily && Day(s.time) == today) return;
    Take(store, kDaily);
}

// A later copy within the same second takes a number above every one taken in it, never a gap
// a trimmed copy left: the number orders the copies.
fs::path SaveHistory::NewFile(const std::string& kind) const {
    const std::string base = Stamp(Clock::Now()) + "-" + kind;
    int last = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder_, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(base, 0) != 0 || entry.path().extension() != ".db") continue;
        // What stands between the base and ".db": nothing for the first copy, which counts as 1,
        // or "-3" for the third. Anything else counts as 0, as do more than seven digits, which
        // keeps std::stoi within an int.
        const std::string rest = name.substr(base.size(), name.size() - base.size() - 3);
        int n = 0;
        if (rest.empty())
            n = 1;
        else if (rest[0] == '-' && rest.size() > 1 && rest.find_first_not_of("0123456789", 1) == std::string::npos && rest.size() < 9)
            n = std::stoi(rest.substr(1));
        last = std::max(last, n);
    }
    // With "-daily.db" and "-daily-3.db" there, `last` is 3 and the new copy is "-daily-4.db"; the
    // free 2 is not used.
    return folder_ / (last == 0 ? base + ".db" : base + "-" + std::to_string(last + 1) + ".db");
}

std::optional<fs::path> SaveHistory::Take(const SaveStore& store, const std::string& kind) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    const fs::path file = NewFile(kind);
    std::string problem;
    if (!store.BackupTo(file, problem)) {
        LogWarning("Cannot keep a " + kind + " copy of the save in " + folder_.string() + " (" + problem + ")");
        return std::nullopt;
    }
    Log("Save history: kept a " + kind + " copy as " + file.string());
    // Trimming comes only after the copy has succeeded, so a failed one costs no older copy.
    Trim(file);
    return file;
}

void SaveHistory::KeepDamaged(const fs::path& aside) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    const fs::path file = NewFile(kDamaged);
    // The ".part" ending hides the file from List until the rename, so a half-copied file never
    // shows as a snapshot.
    fs::path part = file;
    part += ".part";
    fs::copy_file(aside, part, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::rename(part, file, ec);
    if (ec) {
        // The reason is taken first, because the remove below writes its own result into `ec`.
        const std::string why = ec.message();
        fs::remove(part, ec);
        LogWarning("Cannot keep the damaged save " + aside.string() + " in " + folder_.string() + " (" + why + ")");
        return;
    }
    LogWarning("Save history: no rows of the damaged save could be kept in a fresh one, so the damaged file itself is kept as " +
               file.string());
    Trim(file);
}

void SaveHistory::Trim(const fs::path& keep) const {
    // A copy cut off (the game killed, the disk full) leaves its part behind; none is being made
    // now, as only this game on this folder makes them.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder_, ec))
        if (entry.path().extension() == ".part") fs::remove(entry.path(), ec);
    std::size_t daily = 0, others = 0;
    std::uintmax_t bytes = 0;
    std::vector<Snapshot> kept;
    for (Snapshot& s : List()) {
        const bool isDaily = s.kind == kDaily;
        std::size_t& count = isDaily ? daily : others;
        // The list runs from newest to oldest, so of eight daily copies seven pass and the eighth
        // is removed. `keep` stays even when its group is full.
        if (s.file != keep && count >= (isDaily ? kDailyKept : kOthersKept)) {
            fs::remove(s.file, ec);
            continue;
        }
        ++count;
        bytes += s.bytes;
        kept.push_back(std::move(s));
    }
    // Newest first: the oldest go until the rest fit.
    while (bytes > kMaxBytes && kept.size() > 1) {
        // The last entry is the oldest; when that is `keep`, the one before it goes instead. The
        // loop ends with one copy left, so a single copy larger than kMaxBytes stays.
        auto oldest = kept.end() - 1;
        if (oldest->file == keep) oldest = kept.end() - 2;
        fs::remove(oldest->file, ec);
        bytes -= oldest->bytes;
        kept.erase(oldest);
    }
}

bool SaveHistory::Replace(SaveStore& store, std::map<std::string, SaveStore::Value> values, const std::string& kind,
                          std::string& problem) {
    if (!store.Path().empty()) {
        if (!store.Persistent()) {
            problem = "the save file cannot be written";
            return false;
        }
        // The copy comes before the swap, and without it the swap is not tried: it is the player's
        // way back from a restore or import.
        if (!SaveHistory(store.Path().parent_path()).Take(store, kind)) {
            problem = "the save as it stands could not be kept in " + (store.Path().parent_path() / "history").string();
            return false;
        }
    }
    return store.ReplaceAll(std::move(values), problem);
}

}  // namespace engine
