#pragma once

#include "platform/storage/SaveExchange.h"

namespace engine {

// The desktop's exchange: the export is written to, and an import read from, one file in the
// save folder's export/ folder, whose path the panel shows. A player copies it to another
// device's export/ folder to carry the pet over.
class FolderExchange : public SaveExchange {
public:
    static constexpr const char* kFileName = "turtle-pet-save.db";

    explicit FolderExchange(std::filesystem::path saveFolder) : saveFolder_(std::move(saveFolder)) {}
    const std::filesystem::path& SaveFolder() const { return saveFolder_; }
    std::filesystem::path File() const { return saveFolder_ / "export" / kFileName; }

    std::filesystem::path ExportFile() override { return File(); }
    std::string Deliver(const std::filesystem::path& written) override;
    void PickImport(std::function<void(std::optional<std::filesystem::path>)> picked) override;
    std::string ImportPlace() override;

private:
    std::filesystem::path saveFolder_;
};

}  // namespace engine
