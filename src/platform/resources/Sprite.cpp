/*
 * Records what a sprite is, without opening its file.
 */
#include "platform/resources/Sprite.h"

namespace engine {

Sprite::Sprite(std::string resourcePath, std::filesystem::path file, Format format, Vector2 pixelSize)
    : path_(std::move(resourcePath)), file_(std::move(file)), format_(format), pixelSize_(pixelSize) {
    // A path without a slash is its own name.
    const auto slash = path_.find_last_of('/');
    name_ = slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

}  // namespace engine
