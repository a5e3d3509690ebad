#include "platform/storage/FolderExchange.h"

#include <system_error>

namespace engine {

void FolderExchange::PickImport(std::function<void(std::optional<std::filesystem::path>)> picked) {
    std::error_code ec;
    const std::filesystem::path file = File();
    picked(std::filesystem::is_regular_file(file, ec) ? std::optional(file) : std::nullopt);
}

namespace {

// The whole path: the player has to find it in a file manager, which knows no working folder.
std::string Shown(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::path whole = std::filesystem::absolute(file, ec);
    return (ec ? file : whole).lexically_normal().string();
}

}  // namespace

std::string FolderExchange::Deliver(const std::filesystem::path& written) { return Shown(written); }

std::string FolderExchange::ImportPlace() { return Shown(File()); }

}  // namespace engine
