/*
 * Reads the catalogue from JSON text, refuses it at the first fault, and keeps the accepted one
 * for the running game. LoadShared calls LoadFile, which hands the text to Parse; Parse runs the
 * records one by one through a Checker and gives back either a whole catalogue or an error text.
 * The lookups further up rely on those checks, since they use an ID directly as a position.
 * Shared() gives null until a catalogue has been put in the slot.
 */
#include "pet/CatalogueManager.h"

#include "foundation/Utilities.h"
#include "platform/core/Log.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <fstream>
#include <sstream>

namespace pet {
namespace {

using nlohmann::json;

// The effects the home scene knows how to build; a catalogue naming any other is a typo.
constexpr const char* kEffectNames[] = {"crumbs", "bubbles", "foam", "sparkles", "sleepStars", "healing", "splash"};

bool KnownEffect(const std::string& name) {
    for (const char* e : kEffectNames)
        if (name == e) return true;
    return false;
}

// Collects the first problem found; every check after it is skipped.
struct Checker {
    std::string source;
    // Left empty, it turns off the checks that pictures and sounds exist, so a catalogue can be
    // parsed without its assets.
    std::filesystem::path assetsRoot;
    // Empty means no problem so far; Parse tests it to decide whether to go on.
    std::string error;

    // The result is always false, so a check can record its problem and give up in one return
    // statement. A later problem does not overwrite the first.
    bool Fail(const std::string& where, const std::string& what) {
        if (error.empty()) error = fmt::format("{}: {}: {}", source, where, what);
        return false;
    }

    // `out` is written only on success. A price written as 3.0 is refused, because the JSON
    // library holds it as a floating-point number.
    bool Int(const json& record, const std::string& where, const char* key, std::int32_t& out) {
        auto it = record.find(key);
        if (it == record.end() || !it->is_number_integer())
            return Fail(where, fmt::format("\"{}\" must be a whole number", key));
        out = it->get<std::int32_t>();
        return true;
    }
    // Whole numbers pass here as well, so 5 is read as 5.0.
    bool Float(const json& record, const std::string& where, const char* key, float& out) {
        auto it = record.find(key);
        if (it == record.end() || !it->is_number()) return Fail(where, fmt::format("\"{}\" must be a number", key));
        out = it->get<float>();
        return true;
    }
    // An absent field and a null one are treated alike: a fault when required, otherwise an empty
    // text. A required field must also not be "".
    bool Text(const json& record, const std::string& where, const char* key, std::string& out, bool required) {
        auto it = record.find(key);
        if (it == record.end() || it->is_null()) {
            if (required) return Fail(where, fmt::format("\"{}\" is missing", key));
            out.clear();
            return true;
        }
        if (!it->is_string()) return Fail(where, fmt::format("\"{}\" must be text", key));
        out = it->get<std::string>();
        if (required && out.empty()) return Fail(where, fmt::format("\"{}\" is empty", key));
        return true;
    }
    // A resource path ("Items/fruit/0", without extension) must name a file under assets/, so a
    // renamed picture fails at load time instead of showing an empty button deep in the shop.
    bool Asset(const std::string& where, const char* key, const std::string& path,
               std::initializer_list<const char*> extensions) {
        // An empty path is an optional sound that was left out, so there is no file to look for.
        if (path.empty() || assetsRoot.empty()) return true;
        // With an error code the file test does not throw; a path that cannot be examined counts
        // as not found, and the next extension is tried.
        std::error_code ec;
        for (const char* ext : extensions)
            if (std::filesystem::is_regular_file(assetsRoot / (path + ext), ec)) return true;
        return Fail(where, fmt::format("\"{}\" names {}, which does not exist under {}", key, path,
                                       assetsRoot.string()));
    }
    // One of the two formats is enough.
    bool Picture(const std::string& where, const std::string& path) {
        return Asset(where, "sprite", path, {".svg", ".png"});
    }
    bool Sound(const std::string& where, const char* key, const std::string& path) {
        return Asset(where, key, path, {".wav"});
    }

    // What every record opens with: it is an object, its ID is its position, it names a category.
    bool Head(const json& record, const std::string& where, std::size_t position, std::int32_t& id, std::string& category) {
        if (!record.is_object()) return Fail(where, "the record must be an object");
        if (!Int(record, where, "ID", id)) return false;
        // The third record of an array must have ID 2. Without this, code that uses an ID as an
        // index would silently reach a different record.
        if (id != static_cast<std::int32_t>(position))
            return Fail(where, fmt::format("ID is {}, but the record sits at position {}", id, position));
        return Text(record, where, "category", category, true);
    }

    // Fills `out` field by field and stops at the first fault, so after a false result it may be
    // half filled and must be thrown away, as Parse does. The category is settled early because
    // later checks depend on it.
    bool Item(const json& record, const std::string& arrayName, std::size_t position, ItemDefinition& out) {
        const std::string where = fmt::format("{}[{}]", arrayName, position);
        std::string category;
        if (!Head(record, where, position, out.ID, category)) return false;
        auto parsed = ItemCategoryFromName(category);
        if (!parsed) return Fail(where, fmt::format("\"{}\" is not an item category", category));
        // Parse files the record by its array, while other code goes by the record's own category.
        // If the two differed, an item listed under fruit could be counted under the held-count
        // key of another category.
        if (category != arrayName)
            return Fail(where, fmt::format("its category is {}, but it sits in the {} array", category, arrayName));
        out.category = *parsed;
        if (!Text(record, where, "sprite", out.sprite, true) || !Picture(where, out.sprite)) return false;

        auto stats = record.find("statToIncrease");
        if (stats == record.end() || !stats->is_array())
            return Fail(where, "\"statToIncrease\" must be a list of numbers");
        // More than four bonuses are accepted and kept; fewer would leave one of the four needs
        // without a value.
        if (stats->size() < 4)
            return Fail(where, fmt::format("\"statToIncrease\" has {} bonuses; hunger, health, happy and energy "
                                           "need at least 4",
                                           stats->size()));
        out.statToIncrease.clear();
        for (const json& v : *stats) {
            if (!v.is_number()) return Fail(where, "\"statToIncrease\" must hold numbers only");
            out.statToIncrease.push_back(v.get<float>());
        }
        if (!Float(record, where, "percentageOfExperience", out.percentageOfExperience)) return false;
        if (out.percentageOfExperience < 0) return Fail(where, "\"percentageOfExperience\" is negative");
        if (!Int(record, where, "price", out.price)) return false;
        if (out.price < 0) return Fail(where, "\"price\" is negative");
        auto ad = record.find("unlockByAdd");
        if (ad != record.end() && !ad->is_boolean()) return Fail(where, "\"unlockByAdd\" must be true or false");
        // An absent field counts as false.
        out.unlockByAdd = ad != record.end() && ad->get<bool>();

        // For cleaning items both the sound and the effect are required. For the others an absent
        // one becomes an empty text, which passes the checks below.
        const bool cleaning = IsCleaning(out.category);
        if (!Text(record, where, "soundEffectOnUse", out.soundEffectOnUse, cleaning) ||
            !Sound(where, "soundEffectOnUse", out.soundEffectOnUse))
            return false;
        if (!Text(record, where, "eatSoundEffect", out.eatSoundEffect, false) ||
            !Sound(where, "eatSoundEffect", out.eatSoundEffect))
            return false;
        if (!Text(record, where, "particleEffectOnUse", out.particleEffectOnUse, cleaning)) return false;
        if (!out.particleEffectOnUse.empty() && !KnownEffect(out.particleEffectOnUse))
            return Fail(where, fmt::format("\"{}\" is not an effect the game has", out.particleEffectOnUse));
        return true;
    }

    // Wearables share one array whatever their slot, so unlike in Item there is no array name to
    // compare the category with.
    bool Wear(const json& record, std::size_t position, WearDefinition& out) {
        const std::string where = fmt::format("wears[{}]", position);
        std::string category;
        if (!Head(record, where, position, out.ID, category)) return false;
        auto parsed = WearCategoryFromName(category);
        if (!parsed) return Fail(where, fmt::format("\"{}\" is not a wear slot", category));
        out.category = *parsed;
        return Text(record, where, "sprite", out.sprite, true) && Picture(where, out.sprite);
    }
};

// The slot is made on the first call, so it can be used at any point of start-up without depending
// on the order in which other statics are built.
std::optional<CatalogueManager>& SharedSlot() {
    static std::optional<CatalogueManager> shared;
    return shared;
}

}  // namespace

// The span points into this catalogue's own vector, so it must not outlive the catalogue or a
// change to that array.
std::span<const ItemDefinition> CatalogueManager::GetArray(std::string_view name) const {
    auto category = ItemCategoryFromName(name);
    if (!category) return {};
    return Items(*category);
}

// With three wearables, "2|x|9|2" gives record 2 twice if it belongs to the slot asked for: x is
// not a number and 9 is out of range. An unknown slot name matches nothing and gives an empty
// list.
std::vector<WearDefinition> CatalogueManager::GetWears(std::string_view IDs, std::string_view category) const {
    std::vector<WearDefinition> result;
    for (const std::string& piece : foundation::Utilities::Split(std::string(IDs), '|')) {
        if (piece.empty()) continue;
        int id = -1;
        auto res = std::from_chars(piece.data(), piece.data() + piece.size(), id);
        // A damaged list must not take the wardrobe down: pieces that name no wearable are passed over.
        if (res.ec != std::errc() || res.ptr != piece.data() + piece.size()) continue;
        if (id < 0 || static_cast<std::size_t>(id) >= wears.size()) continue;
        // Position and ID are the same thing in a catalogue that Parse accepted, so no search is
        // needed.
        const WearDefinition& wear = wears[static_cast<std::size_t>(id)];
        if (category == WearCategoryName(wear.category)) result.push_back(wear);
    }
    return result;
}

// The catalogue is built in a local and moved into the result only after the last check, so a
// broken file never yields a partial one.
CatalogueManager::LoadResult CatalogueManager::Parse(std::string_view text, const std::filesystem::path& assetsRoot,
                                                     const std::string& sourceName) {
    LoadResult result;
    Checker check{sourceName, assetsRoot, {}};
    // The last argument turns exceptions off: bad text gives a discarded value, which is tested
    // next.
    json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) {
        result.error = sourceName + ": not valid JSON";
        return result;
    }
    if (!root.is_object() || !root.contains("items") || !root["items"].is_object()) {
        result.error = sourceName + ": expected an object with \"items\" and \"wears\"";
        return result;
    }
    CatalogueManager catalogue;
    const json& items = root["items"];
    // Unknown names are looked for before missing arrays. A misspelt "friut" is therefore reported
    // as such, and not as a missing fruit array, because the first problem is the one kept.
    for (const auto& [name, array] : items.items())
        if (!ItemCategoryFromName(name)) check.Fail(name, "is not an item category");
    // The index doubles as the ItemCategory value, so the name table must stay in the enum's
    // order. An empty array is accepted here.
    for (std::size_t c = 0; c < kItemCategoryNames.size() && check.error.empty(); ++c) {
        const char* name = kItemCategoryNames[c];
        auto it = items.find(name);
        if (it == items.end() || !it->is_array()) {
            check.Fail(name, "the array is missing");
            break;
        }
        for (std::size_t i = 0; i < it->size(); ++i) {
            ItemDefinition item;
            // This leaves only the inner loop; the recorded error then ends the outer one through
            // its condition.
            if (!check.Item((*it)[i], name, i, item)) break;
            catalogue.items[c].push_back(std::move(item));
        }
    }
    if (check.error.empty()) {
        auto wears = root.find("wears");
        if (wears == root.end() || !wears->is_array() || wears->empty()) {
            check.Fail("wears", "the array is missing or empty (wearable 0 is owned from the start)");
        } else {
            for (std::size_t i = 0; i < wears->size(); ++i) {
                WearDefinition wear;
                if (!check.Wear((*wears)[i], i, wear)) break;
                catalogue.wears.push_back(std::move(wear));
            }
        }
    }
    if (!check.error.empty()) {
        result.error = check.error;
        return result;
    }
    result.catalogue = std::move(catalogue);
    return result;
}

// Messages from Parse carry only the file's name, while a file that cannot be opened is reported
// with its path.
CatalogueManager::LoadResult CatalogueManager::LoadFile(const std::filesystem::path& file,
                                                        const std::filesystem::path& assetsRoot) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        LoadResult result;
        result.error = file.string() + ": cannot be read";
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), assetsRoot, file.filename().string());
}

// The same folder holds the catalogue and the assets it is checked against. On failure the shared
// slot keeps what it held before.
bool CatalogueManager::LoadShared(const std::filesystem::path& assetsRoot) {
    LoadResult loaded = LoadFile(assetsRoot / "catalogue.json", assetsRoot);
    if (!loaded.catalogue) {
        engine::LogError("The catalogue is broken, the game cannot start: " + loaded.error);
        return false;
    }
    SetShared(std::move(loaded.catalogue));
    return true;
}

// The pointer leads into the slot itself, so it is borrowed and must not be deleted.
const CatalogueManager* CatalogueManager::Shared() { return SharedSlot() ? &*SharedSlot() : nullptr; }
// Passing none empties the slot. Pointers to records and spans taken from the previous catalogue
// must not be used after this call.
void CatalogueManager::SetShared(std::optional<CatalogueManager> catalogue) { SharedSlot() = std::move(catalogue); }

}  // namespace pet
