#include "platform/storage/SaveExchange.h"

#include "platform/storage/FolderExchange.h"
#include "platform/storage/SaveStore.h"

namespace engine {
namespace {

std::unique_ptr<SaveExchange>& Chosen() {
    static std::unique_ptr<SaveExchange> chosen;
    return chosen;
}

}  // namespace

SaveExchange& SaveExchange::Current() {
    if (Chosen()) return *Chosen();
    // The folder follows the save, which a test or the command line may have moved.
    static std::unique_ptr<FolderExchange> folder;
    const std::filesystem::path saveFolder = SaveStore::Current().Path().parent_path();
    if (!folder || folder->SaveFolder() != saveFolder) folder = std::make_unique<FolderExchange>(saveFolder);
    return *folder;
}

void SaveExchange::SetCurrent(std::unique_ptr<SaveExchange> exchange) { Chosen() = std::move(exchange); }

}  // namespace engine
