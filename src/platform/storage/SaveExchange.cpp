#include "platform/storage/SaveExchange.h"

#include "platform/storage/FolderExchange.h"
#ifdef __EMSCRIPTEN__
#include "platform/storage/BrowserExchange.h"
#endif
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
#ifdef __EMSCRIPTEN__
    // A page has no folder the player can reach: the browser's download and chooser stand in.
    static BrowserExchange browser;
    return browser;
#endif
    // The folder follows the save, which a test or the command line may have moved.
    static std::unique_ptr<FolderExchange> folder;
    const std::filesystem::path saveFolder = SaveStore::Current().Path().parent_path();
    if (!folder || folder->SaveFolder() != saveFolder) folder = std::make_unique<FolderExchange>(saveFolder);
    return *folder;
}

void SaveExchange::SetCurrent(std::unique_ptr<SaveExchange> exchange) { Chosen() = std::move(exchange); }

}  // namespace engine
