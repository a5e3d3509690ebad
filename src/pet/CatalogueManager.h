#pragma once

#include "pet/ItemDefinition.h"
#include "pet/WearDefinition.h"

#include <array>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pet {

// Every care item and wearable of the game, read from assets/catalogue.json. The rest of the
// game relies on two things the loader checks: an item sits in the array of its own category,
// and the record at position n of any array has ID n.
class CatalogueManager {
public:
    std::array<std::vector<ItemDefinition>, kItemCategoryCount> items;  // indexed by ItemCategory
    std::vector<WearDefinition> wears;

    // The array named `name` (one of the 19 category names); empty for any other name.
    std::span<const ItemDefinition> GetArray(std::string_view name) const;
    const std::vector<ItemDefinition>& Items(ItemCategory category) const {
        return items[static_cast<std::size_t>(category)];
    }

    // The wearables that `IDs` ("0|4|2") names and that are worn in slot `category`, in the
    // order of the text; empty pieces are skipped, a repeated ID gives two entries, and IDs
    // outside the catalogue are ignored.
    std::vector<WearDefinition> GetWears(std::string_view IDs, std::string_view category) const;

    struct LoadResult;
    // Parses and checks a catalogue. Sprite and sound paths are resource paths without extension;
    // they are checked against `assetsRoot` (.svg or .png, .wav) when it is not empty.
    static LoadResult Parse(std::string_view json, const std::filesystem::path& assetsRoot,
                            const std::string& sourceName = "catalogue.json");
    static LoadResult LoadFile(const std::filesystem::path& file, const std::filesystem::path& assetsRoot);

    // The catalogue the running game uses, loaded once at start-up from assetsRoot/catalogue.json.
    // False, with the problem in the error log, when that file is missing or broken.
    static bool LoadShared(const std::filesystem::path& assetsRoot);
    static const CatalogueManager* Shared();
    static void SetShared(std::optional<CatalogueManager> catalogue);
};

struct CatalogueManager::LoadResult {
    std::optional<CatalogueManager> catalogue;
    std::string error;  // names the file and the record at fault
};

}  // namespace pet
