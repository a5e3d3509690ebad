#include "platform/storage/FolderExchange.h"

#include <system_error>

namespace engine {

void FolderExchange::PickImport(std::function<void(std::optional<std::filesystem::path>)> picked) {
    std::error_code ec;
    const std::filesystem::path file = File();
    picked(std::filesystem::is_regular_file(file, ec) ? std::optional(file) : std::nullopt);
}

}  // namespace engine
