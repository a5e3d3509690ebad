#pragma once

#include "platform/storage/SaveStore.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace engine {

// The whole pet in one file, to keep or to carry to another device: a SQLite file with the save's
// own table and a table "meta" holding the game ("turtle-pet"), the file's format (kFormat) and a
// SHA-256 of the rows in key order. A reader takes it whole or not at all: a damaged file, another
// program's file or one of a newer format than this game reads is refused and changes nothing.
class SaveArchive {
public:
    static constexpr int kFormat = 1;
    static constexpr const char* kGame = "turtle-pet";

    enum class Refusal {
        None,
        Missing,  // no file there
        Damaged,  // cut short, changed, or not whole
        Foreign,  // not a file of this game's (another program's SQLite file, or no SQLite file)
        Newer,    // a later version of the game wrote it
    };
    struct Reading {
        Refusal refusal = Refusal::None;
        std::string detail;  // English, for the log and the command line
        std::map<std::string, SaveStore::Value> values;
    };

    // Writes every value of the store to `file`, replacing it only once the new file is whole.
    static bool Write(const SaveStore& store, const std::filesystem::path& file, std::string& problem);
    static Reading Read(const std::filesystem::path& file);
    // A line that says why a file was refused, naming it.
    static std::string Explain(const std::filesystem::path& file, const Reading& reading);

    // The check sum: format, game and every row, each part with its length, in key order.
    static std::string Checksum(const std::map<std::string, SaveStore::Value>& values);
};

}  // namespace engine
