#pragma once

#include "platform/resources/Sprite.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Game files by resource path: "Buttons/FoodCategory/0" names assets/Buttons/FoodCategory/0.svg
// (or .png; sounds .wav). Loaded sprites are kept, so a path loads once per run.
class Resources {
public:
    // The assets folder. By default ChooseRoot's pick for this program.
    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& Root();

    struct RootSearch {
        std::string fromEnvironment;             // $TP_ASSETS: always wins when set
        std::filesystem::path executableFolder;  // SDL_GetBasePath()
        std::filesystem::path buildFolder;       // the build tree this program was built in
        std::filesystem::path buildAssets;       // that tree's assets (sources, sounds, font)
        std::filesystem::path installAssets;     // the data folder of the configured install prefix
    };
    // The first existing folder of: $TP_ASSETS; assets/ beside the executable; share/turtle-pet/assets
    // of the prefix the executable sits in; the build's assets when the executable is in its
    // build tree; the configured install's; and, failing all, the build's.
    static std::filesystem::path ChooseRoot(const RootSearch& search);

    // The sprite at that path, or none when no such file exists (one log line per missing path).
    static SpritePtr LoadSprite(std::string_view path);
    // Like LoadSprite, but a missing file gives the visible placeholder: scene builders use it so
    // that missing art shows up on screen instead of silently vanishing.
    static SpritePtr LoadSpriteOrPlaceholder(std::string_view path);
    // Every sprite directly in that folder, in numeric order of their names (0, 1, 2, ... 10),
    // others after them by name. A trailing "/" makes no difference; a missing folder gives none.
    static std::vector<SpritePtr> LoadAllSprites(std::string_view folder);
    // The magenta-and-black square drawn wherever a picture is missing or broken.
    static SpritePtr Placeholder();

    // The file for a path with one of these extensions (".wav"), or empty when none exists.
    static std::filesystem::path FindFile(std::string_view path, std::initializer_list<const char*> extensions);
    // The UI font (DejaVu Sans, shipped in the assets with its licence).
    static std::filesystem::path FontPath();

    // Drops every cached texture: the renderer that made them is going away.
    static void ForgetTextures();
    // Forgets every loaded sprite (tests that write asset folders of their own).
    static void Clear();
};

}  // namespace engine
