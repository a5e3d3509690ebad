/*
 * Tests the item and wearable catalogue from three sides. The shipped file is loaded once and held
 * to rules of content and price that go beyond what the parser demands. A small wardrobe built in
 * code shows how GetWears picks from a list of IDs. Last, a minimal valid document is written for
 * each test, broken in one place and parsed, and the error must name the record at fault.
 */
#include "pet/CatalogueManager.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

using nlohmann::json;
using pet::CatalogueManager;
using pet::ItemCategory;
using pet::WearCategory;

namespace {

const std::filesystem::path kAssets = TP_ASSETS_DIR;

// The shipped catalogue, loaded once and checked against its own art on disk.
const CatalogueManager& Shipped() {
    // Function statics, so the file is read on the first call and the returned reference stays
    // good for the later tests.
    static const CatalogueManager::LoadResult loaded =
        CatalogueManager::LoadFile(kAssets / "catalogue.json", kAssets);
    // After a failed load each call records a failure in the test that made it, and the empty
    // catalogue below gives that test something to refer to instead of a missing result.
    if (!loaded.catalogue) ADD_FAILURE() << loaded.error;
    static const CatalogueManager empty;
    return loaded.catalogue ? *loaded.catalogue : empty;
}

TEST(ShippedCatalogueTest, EveryCategoryHasThreeToSixItemsWithTheirOwnPictures) {
    const CatalogueManager& c = Shipped();
    // One set serves both items and wearables, so a hat using the picture of a cake is caught as
    // well as two cakes sharing one.
    std::set<std::string> sprites;
    for (const char* name : pet::kItemCategoryNames) {
        auto array = c.GetArray(name);
        EXPECT_GE(array.size(), 3u) << name;
        EXPECT_LE(array.size(), 6u) << name;
        for (const auto& item : array) {
            EXPECT_TRUE(sprites.insert(item.sprite).second) << "shared picture " << item.sprite;
            EXPECT_EQ(item.statToIncrease.size(), 4u) << item.sprite;
        }
    }
    for (const auto& wear : c.wears) EXPECT_TRUE(sprites.insert(wear.sprite).second) << wear.sprite;
}

TEST(ShippedCatalogueTest, AtLeastTwentyFiveWearablesOverAllFiveSlots) {
    const CatalogueManager& c = Shipped();
    EXPECT_GE(c.wears.size(), 25u);
    std::set<WearCategory> slots;
    for (const auto& wear : c.wears) slots.insert(wear.category);
    EXPECT_EQ(slots.size(), 5u);
}

TEST(ShippedCatalogueTest, TheEconomyHoldsTogether) {
    const CatalogueManager& c = Shipped();
    // Everyday food: the first fruit, vegetable and bread cost next to nothing.
    for (ItemCategory cheap : {ItemCategory::fruit, ItemCategory::vege, ItemCategory::bread}) {
        // An assertion rather than an expectation, since the next lines read element 0.
        ASSERT_FALSE(c.Items(cheap).empty());
        EXPECT_LE(c.Items(cheap)[0].price, 10) << pet::ItemCategoryName(cheap);
        // Bonuses stand in the order hunger, health, happy, energy, so index 0 is hunger here, and
        // indexes 1 and 3 further down are health for medicine and energy for lamps.
        EXPECT_GT(c.Items(cheap)[0].statToIncrease[0], 0.0f);
    }
    for (std::size_t cat = 0; cat < pet::kItemCategoryCount; ++cat) {
        const auto& array = c.items[cat];
        // Starts at 1 to compare each item with the one before it; an array of one item or none
        // has no pair to check.
        for (std::size_t i = 1; i < array.size(); ++i)
            if (!array[i].unlockByAdd && !array[i - 1].unlockByAdd) {
                // Prices may stay level or rise along an array. A pair with an unlockByAdd item in
                // it is passed over, as such an item is not required to have a price above 0.
                EXPECT_GE(array[i].price, array[i - 1].price) << pet::kItemCategoryNames[cat] << i;
            }
        for (const auto& item : array) {
            EXPECT_GT(item.percentageOfExperience, 0.0f);
            EXPECT_LE(item.percentageOfExperience, 50.0f);  // no single item is worth half a level
            if (!item.unlockByAdd) {
                EXPECT_GT(item.price, 0);
            }
        }
    }
    for (ItemCategory medicine : {ItemCategory::pils, ItemCategory::potions})
        for (const auto& item : c.Items(medicine)) EXPECT_GE(item.statToIncrease[1], 10.0f);
    for (const auto& lamp : c.Items(ItemCategory::lamp)) EXPECT_GT(lamp.statToIncrease[3], 0.0f);
    for (std::size_t cat = 0; cat < pet::kItemCategoryCount; ++cat)
        if (pet::IsCleaning(static_cast<ItemCategory>(cat)))
            for (const auto& item : c.items[cat]) {
                EXPECT_FALSE(item.soundEffectOnUse.empty()) << item.sprite;
                EXPECT_FALSE(item.particleEffectOnUse.empty()) << item.sprite;
            }
}

TEST(ShippedCatalogueTest, GetArrayFindsTheLampByName) {
    const CatalogueManager& c = Shipped();
    auto lamps = c.GetArray("lamp");
    ASSERT_EQ(lamps.size(), c.Items(ItemCategory::lamp).size());
    ASSERT_FALSE(lamps.empty());
    // Equal addresses show that GetArray hands out a view of the catalogue's own items and not a
    // copy, so the catalogue must outlive the result.
    EXPECT_EQ(lamps.data(), c.Items(ItemCategory::lamp).data());
    EXPECT_EQ(lamps[0].category, ItemCategory::lamp);
    // An unknown name gives an empty array, not an error.
    EXPECT_TRUE(c.GetArray("lamps").empty());
}

// --- GetWears over a hand-made wardrobe: 0 hat, 1 scarf, 2 hat, 3 glasses, 4 scarf
CatalogueManager SmallWardrobe() {
    CatalogueManager c;
    const WearCategory slots[] = {WearCategory::hat, WearCategory::scarf, WearCategory::hat, WearCategory::glasses,
                                  WearCategory::scarf};
    // Each ID equals its position, the same rule the parser enforces on a loaded catalogue.
    for (int i = 0; i < 5; ++i) c.wears.push_back({i, slots[i], "w" + std::to_string(i)});
    return c;
}

struct WearsCase {
    const char* ids;
    const char* slot;
    std::vector<int> expected;
};

class GetWearsTest : public ::testing::TestWithParam<WearsCase> {};

TEST_P(GetWearsTest, PicksTheNamedWearablesOfOneSlotInOrder) {
    std::vector<int> got;
    for (const auto& w : SmallWardrobe().GetWears(GetParam().ids, GetParam().slot)) got.push_back(w.ID);
    EXPECT_EQ(got, GetParam().expected);
}

// The result follows the order of the list and keeps repeats: "2|0|2" for hats gives 2, 0, 2.
// Empty pieces, the unknown 99 and the non-number x are skipped, IDs from other slots are left
// out, and a slot name that does not exist gives nothing.
INSTANTIATE_TEST_SUITE_P(
    Lists, GetWearsTest,
    ::testing::Values(WearsCase{"0|4|2", "hat", {0, 2}}, WearsCase{"0|4|2", "scarf", {4}},
                      WearsCase{"", "hat", {}}, WearsCase{"0|", "hat", {0}}, WearsCase{"|0||2|", "hat", {0, 2}},
                      WearsCase{"2|0|2", "hat", {2, 0, 2}}, WearsCase{"0|4|2", "teddy", {}},
                      WearsCase{"0|99|x|2", "hat", {0, 2}}));

// --- refusing broken catalogues

struct BrokenCatalogueTest : ::testing::Test {
    BrokenCatalogueTest() {
        std::filesystem::create_directories(root / "Items");
        // Records name pictures and sounds without an extension, so "Items/a" is met by a.svg and
        // "scrub" by scrub.wav. Stub contents are enough for the catalogue to load.
        std::ofstream(root / "Items" / "a.svg") << "<svg/>";
        std::ofstream(root / "scrub.wav") << "RIFF";
        for (const char* name : pet::kItemCategoryNames) {
            // The records all share one picture, which the parser accepts; separate pictures are a
            // rule for the shipped catalogue only.
            json item = {{"ID", 0},
                         {"sprite", "Items/a"},
                         {"category", name},
                         {"statToIncrease", {1, 0, 0, 0}},
                         {"percentageOfExperience", 5},
                         {"price", 3}};
            // Cleaning categories need a sound and an effect, so without these two fields the base
            // document would be refused. The name comes from the category table, so the lookup has
            // a value to dereference.
            if (pet::IsCleaning(*pet::ItemCategoryFromName(name))) {
                item["soundEffectOnUse"] = "scrub";
                item["particleEffectOnUse"] = "bubbles";
            }
            doc["items"][name] = json::array({item});
        }
        doc["wears"] = json::array({{{"ID", 0}, {"category", "hat"}, {"sprite", "Items/a"}}});
    }
    ~BrokenCatalogueTest() override { std::filesystem::remove_all(root); }

    // Parses the document as it stands now and gives an empty string for success, otherwise the
    // parser's message.
    std::string Load() {
        auto result = CatalogueManager::Parse(doc.dump(), root);
        return result.catalogue ? "" : result.error;
    }

    // Named after the running test, so tests run in parallel do not delete each other's files.
    std::filesystem::path root = testsupport::ScratchDir(std::string("catalogue_test_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    json doc;
};

// Shows that the unbroken document is accepted, so a refusal in the tests below comes from the
// breakage itself.
TEST_F(BrokenCatalogueTest, TheBaseCatalogueLoads) { EXPECT_EQ(Load(), ""); }

struct Breakage {
    const char* name;
    std::function<void(json&)> breakIt;
    // A piece of text to be found in the error, not necessarily the whole of it: the missing lamp
    // picture asks only for "does not exist".
    const char* message;
};

// Each entry makes one change to the valid document. SecondRecordRepeatsId, for one, appends a
// copy of fruit 0, which keeps ID 0 at position 1 and so breaks the rule that ID and position
// agree.
const Breakage kBreakages[] = {
    {"IdNotItsPosition", [](json& d) { d["items"]["cake"][0]["ID"] = 1; },
     "catalogue.json: cake[0]: ID is 1, but the record sits at position 0"},
    {"SecondRecordRepeatsId",
     [](json& d) { d["items"]["fruit"].push_back(d["items"]["fruit"][0]); },
     "catalogue.json: fruit[1]: ID is 0, but the record sits at position 1"},
    {"RecordInAnotherCategorysArray", [](json& d) { d["items"]["vege"][0]["category"] = "fruit"; },
     "catalogue.json: vege[0]: its category is fruit, but it sits in the vege array"},
    {"ThreeBonuses", [](json& d) { d["items"]["pils"][0]["statToIncrease"] = {0, 20, 0}; },
     "catalogue.json: pils[0]: \"statToIncrease\" has 3 bonuses; hunger, health, happy and energy need at least 4"},
    {"SpriteMissingOnDisk", [](json& d) { d["items"]["lamp"][0]["sprite"] = "Items/nope"; },
     "does not exist"},
    {"WearSpriteMissingOnDisk", [](json& d) { d["wears"][0]["sprite"] = "Wears/none"; },
     "catalogue.json: wears[0]: \"sprite\" names Wears/none, which does not exist"},
    {"WearIdNotItsPosition", [](json& d) { d["wears"][0]["ID"] = 3; },
     "catalogue.json: wears[0]: ID is 3, but the record sits at position 0"},
    {"UnknownWearSlot", [](json& d) { d["wears"][0]["category"] = "boots"; },
     "catalogue.json: wears[0]: \"boots\" is not a wear slot"},
    {"CategoryArrayMissing", [](json& d) { d["items"].erase("potions"); },
     "catalogue.json: potions: the array is missing"},
    {"UnknownArray", [](json& d) { d["items"]["pizza"] = json::array(); },
     "catalogue.json: pizza: is not an item category"},
    {"CleaningItemWithoutSound", [](json& d) { d["items"]["sponge"][0].erase("soundEffectOnUse"); },
     "catalogue.json: sponge[0]: \"soundEffectOnUse\" is missing"},
    {"UnknownEffect", [](json& d) { d["items"]["soap"][0]["particleEffectOnUse"] = "fireworks"; },
     "catalogue.json: soap[0]: \"fireworks\" is not an effect the game has"},
    {"NegativePrice", [](json& d) { d["items"]["candy"][0]["price"] = -5; },
     "catalogue.json: candy[0]: \"price\" is negative"},
    {"NoWears", [](json& d) { d["wears"] = json::array(); }, "catalogue.json: wears: the array is missing or empty"},
};

// The parameter interface is added on top of the plain fixture, which lets the unparameterised
// base test use the same document.
struct BreakageTest : BrokenCatalogueTest, ::testing::WithParamInterface<Breakage> {};

TEST_P(BreakageTest, IsRefusedWithAMessageNamingTheRecord) {
    // The document belongs to this test's own fixture object, so the change does not reach the
    // next case.
    GetParam().breakIt(doc);
    const std::string error = Load();
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// The entry's name becomes part of the test's name, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Breakages, BreakageTest, ::testing::ValuesIn(kBreakages),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(CatalogueFileTest, NotJsonAndMissingFilesAreRefused) {
    EXPECT_EQ(CatalogueManager::Parse("{ items: ", "").error, "catalogue.json: not valid JSON");
    auto missing = CatalogueManager::LoadFile("/nonexistent/catalogue.json", "");
    EXPECT_FALSE(missing.catalogue);
    // LoadFile reports the path it was given, whereas Parse, which has no path, says
    // "catalogue.json".
    EXPECT_EQ(missing.error, "/nonexistent/catalogue.json: cannot be read");
}

}  // namespace
