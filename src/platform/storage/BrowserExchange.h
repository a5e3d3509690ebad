#pragma once

#include "platform/storage/SaveExchange.h"

namespace engine {

// The browser's exchange: an export is written into the page's memory and handed to the
// browser as a download; an import asks the browser for a file (its own chooser), copies the
// chosen one into the page's memory under its own name and hands that path on, in a later frame.
// The chooser opens in the frame after the tap on Import, well inside the tap's user activation,
// which a browser requires of it. The name shown is the download's, the one the player finds in
// the downloads folder.
class BrowserExchange : public SaveExchange {
public:
    static constexpr const char* kFileName = "turtle-pet-save.db";

    std::filesystem::path ExportFile() override;
    std::string Deliver(const std::filesystem::path& written) override;
    void PickImport(std::function<void(std::optional<std::filesystem::path>)> picked) override;
    std::string ImportPlace() override;
};

}  // namespace engine
