#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {

// Where the settings' export and import buttons hand the pet's file to the player and take one
// from them. The desktop has no file chooser: FolderExchange uses one fixed, shown file in the
// save folder. A browser build puts its own here, downloading the written file and asking for
// one to upload; the buttons and the file's format stay the same.
class SaveExchange {
public:
    virtual ~SaveExchange() = default;

    // Where an export is written before it is handed over.
    virtual std::filesystem::path ExportFile() = 0;
    // Hands a written export to the player; the text shown says where it went (a path, a name).
    virtual std::string Deliver(const std::filesystem::path& written) = 0;
    // Asks for a file to import: `picked` gets its path, or nothing when the player gave none,
    // now or in a later frame.
    virtual void PickImport(std::function<void(std::optional<std::filesystem::path>)> picked) = 0;
    // Where the player puts a file to import, shown when none is there; empty when asked for.
    virtual std::string ImportPlace() = 0;

    // The one the game uses; FolderExchange in the save's folder until another is set.
    static SaveExchange& Current();
    static void SetCurrent(std::unique_ptr<SaveExchange> exchange);
};

}  // namespace engine
