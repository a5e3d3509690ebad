#pragma once

#include "platform/core/DateTime.h"
#include "platform/storage/SaveStore.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Earlier copies of the save in the save folder's history/ folder, for a player to go back to:
// the save as it was on each of the last kDailyKept days it was played (the first start of the
// day, or the day's first save of a game running through midnight), and one before every rescue
// of a damaged save, restore and import. Every copy is made with SQLite's online backup, never by
// copying a file in use. A day's copy of a brand-new save, with nothing in it, is not made.
//
// The folder stays small: the oldest daily copies beyond kDailyKept and the oldest of the others
// beyond kOthersKept go, and then the oldest of all while together they pass kMaxBytes (a save is
// some tens of KiB; the bound only bites on a save grown far beyond anything the game writes).
class SaveHistory {
public:
    static constexpr const char* kDaily = "daily";
    static constexpr const char* kRescue = "rescue";    // the rows a rescue could read
    static constexpr const char* kDamaged = "damaged";  // a damaged file kept as it was
    static constexpr const char* kRestore = "restore";  // the save a restore replaced
    static constexpr const char* kImport = "import";    // the save an import replaced
    static constexpr std::size_t kDailyKept = 7;
    static constexpr std::size_t kOthersKept = 10;
    static constexpr std::uintmax_t kMaxBytes = 16u << 20;

    struct Snapshot {
        std::filesystem::path file;
        DateTime time;  // local, to the second
        std::string kind;
        std::uintmax_t bytes = 0;
    };

    explicit SaveHistory(std::filesystem::path saveFolder);
    const std::filesystem::path& Folder() const { return folder_; }

    // The day's copy, unless one of the game's clock's local day is kept already. Cheap when the
    // day has been looked at: it runs after every write.
    void TakeDailyIfDue(const SaveStore& store);
    // A copy of `kind`; its file, or nothing (logged) when it could not be made.
    std::optional<std::filesystem::path> Take(const SaveStore& store, const std::string& kind);
    // Keeps a moved-aside damaged file, which nothing holds open any more, as it is.
    void KeepDamaged(const std::filesystem::path& aside);

    // Newest first: the list's number N is the snapshot at N - 1.
    std::vector<Snapshot> List() const;
    // Replaces the save with `values` after keeping it as a `kind` copy; the save stays as it was
    // (false, with the reason) when either cannot be done. A store with no file has nothing to keep.
    static bool Replace(SaveStore& store, std::map<std::string, SaveStore::Value> values, const std::string& kind,
                        std::string& problem);

    // The number and the two keys the list shows of each copy (the level and the coins), which
    // the game names.
    static void SetSummaryKeys(std::string levelKey, std::string coinsKey);
    static const std::string& LevelKey();
    static const std::string& CoinsKey();

private:
    std::filesystem::path NewFile(const std::string& kind) const;
    void Trim(const std::filesystem::path& keep) const;

    std::filesystem::path folder_;
    std::optional<std::int64_t> checkedDay_;
};

}  // namespace engine
