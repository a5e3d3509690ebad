/*
 * Checks the text tables: looking up keys, filling in arguments, choosing plural forms, falling
 * back to English, and picking a language from the system's preferred locales. The fixture writes
 * a small English and a small Polish table to a scratch folder, because exact texts can then be
 * compared. Root, language and loaded tables are shared by the whole process, so each setup
 * changes the root first and resets the tables after it, and the teardown does the same. The last
 * test reads the built assets instead and compares the languages with each other.
 */
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Strings.h"
#include "platform/ui/Text.h"

#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Counts only warnings that contain the given part, so warnings about other things do not disturb
// the result.
long Warnings(const LogCapture& log, const std::string& part) {
    const auto lines = log.Texts(LogLevel::Warning);
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

// Tables of the test's own in an assets folder of its own.
struct StringsTest : ::testing::Test {
    fs::path root = testsupport::TestScratchDir("tp-strings");
    fs::path previous = Resources::Root();
    StringsTest() {
        fs::create_directories(root / "Strings");
        Resources::SetRoot(root);
        // The doubled backslash puts a backslash and an n into the file, which the lookup has to
        // turn into a real line break. The last line has no equals sign and must be skipped.
        Write("en", "greeting = Hello\nfarewell = Bye, {0}!\nlines = one\\ntwo\nonly.en = English only\n"
                    "coins.one = {0} coin\ncoins.other = {0} coins\n# a comment\nbroken line\n");
        Write("pl", "greeting = Cześć\nfarewell = Pa, {0}!\nlines = jeden\\ndwa\n"
                    "coins.one = {0} moneta\ncoins.few = {0} monety\ncoins.many = {0} monet\ncoins.other = {0} monety\n");
        // The reset follows the new root, so tables read from the previous folder are not used.
        // The language is set as well, since an earlier test may have left another one.
        Strings::Reset();
        Strings::SetLanguage("en");
    }
    ~StringsTest() override {
        Strings::SetLanguage("en");
        Resources::SetRoot(previous);
        // Again after the root is back, so the next user reads its tables from there and not from
        // the folder removed below.
        Strings::Reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void Write(const std::string& code, const std::string& body) { std::ofstream(root / "Strings" / (code + ".strings")) << body; }
};

TEST_F(StringsTest, TextsArgumentsAndLineBreaksInEachLanguage) {
    EXPECT_EQ(Strings::Languages(), (std::vector<std::string>{"en", "pl"}));
    EXPECT_EQ(Tr("greeting"), "Hello");
    EXPECT_EQ(Tr("farewell", {"Ada"}), "Bye, Ada!");
    EXPECT_EQ(Tr("lines"), "one\ntwo");
    Strings::SetLanguage("pl");
    EXPECT_EQ(Strings::Language(), "pl");
    EXPECT_EQ(Tr("greeting"), "Cześć");
    EXPECT_EQ(Tr("farewell", {"Ada"}), "Pa, Ada!");
    // There is no table for this code, so the language becomes English and does not stay Polish.
    Strings::SetLanguage("xx");
    EXPECT_EQ(Strings::Language(), "en");
}

TEST_F(StringsTest, PluralFormsFollowEachLanguagesRules) {
    struct Case {
        const char* language;
        // Counts are passed as text, the way Tr() takes its arguments, which also allows a
        // fraction such as 1.5.
        const char* count;
        const char* text;
    } cases[] = {
        {"en", "0", "0 coins"},   {"en", "1", "1 coin"},     {"en", "2", "2 coins"},    {"en", "11", "11 coins"},
        {"pl", "0", "0 monet"},   {"pl", "1", "1 moneta"},   {"pl", "2", "2 monety"},   {"pl", "4", "4 monety"},
        {"pl", "5", "5 monet"},   {"pl", "12", "12 monet"},  {"pl", "14", "14 monet"},  {"pl", "21", "21 monet"},
        {"pl", "22", "22 monety"}, {"pl", "112", "112 monet"}, {"pl", "124", "124 monety"}, {"pl", "1.5", "1.5 monety"},
    };
    // In Polish 1 alone takes "one". Numbers ending in 2 to 4 take "few", except those ending in
    // 12 to 14, so 22 and 124 are "few" but 12 and 112 are "many", like 0, 5 and 21. A fraction
    // takes "other", which has the same wording as "few" in this table.
    for (const Case& c : cases) {
        Strings::SetLanguage(c.language);
        EXPECT_EQ(Tr("coins", {c.count}), c.text) << c.language << " " << c.count;
    }
}

TEST_F(StringsTest, AMissingKeyFallsBackToEnglishWithOneWarningNamingIt) {
    Strings::SetLanguage("pl");
    LogCapture log;
    EXPECT_EQ(Tr("only.en"), "English only");
    // The second lookup must give the same text without a second warning.
    EXPECT_EQ(Tr("only.en"), "English only");
    EXPECT_EQ(Warnings(log, "\"only.en\" is missing in pl"), 1);
    // A key found in no table comes back as its own name, so the gap shows on screen.
    EXPECT_EQ(Tr("nowhere"), "nowhere");
    EXPECT_EQ(Warnings(log, "no text for \"nowhere\""), 1);
}

TEST_F(StringsTest, KeysFoldPluralFormsAndSkipCommentsAndBrokenLines) {
    // coins.one and coins.other fold into coins, while only.en stays whole because "en" is not a
    // plural form. The result is sorted.
    EXPECT_EQ(Strings::Keys("en"), (std::vector<std::string>{"coins", "farewell", "greeting", "lines", "only.en"}));
    EXPECT_TRUE(Strings::Has("coins", "pl"));
    EXPECT_FALSE(Strings::Has("only.en", "pl"));
}

TEST_F(StringsTest, LanguageFromPreferredLocales) {
    struct Case {
        std::vector<std::string> locales;
        const char* language;
    } cases[] = {
        {{"pl_PL"}, "pl"}, {{"pl-PL"}, "pl"}, {{"PL"}, "pl"}, {{"de_DE", "pl_PL", "en_US"}, "pl"},
        {{"en_GB", "pl_PL"}, "en"}, {{"de_DE"}, "en"}, {{}, "en"}, {{"C"}, "en"},
    };
    // The first locale with a table wins, so German is passed over for Polish. Case and the kind
    // of separator do not matter, and an empty list or one with no match gives English.
    for (const Case& c : cases) EXPECT_EQ(Strings::FromLocales(c.locales), c.language) << c.locales.size();
}

TEST_F(StringsTest, AKeyedTextRewritesItselfWhenTheLanguageChangesAndCopiesFollow) {
    Text shown;
    shown.SetKey("farewell", {"Ada"});
    EXPECT_EQ(shown.text, "Bye, Ada!");
    // Copied while keyed: the copy has to follow language changes by itself, and go on doing so
    // after the first text is made plain.
    Text copy(shown);
    Text plain("as it is");
    Strings::SetLanguage("pl");
    EXPECT_EQ(shown.text, "Pa, Ada!");
    EXPECT_EQ(copy.text, "Pa, Ada!");
    EXPECT_EQ(plain.text, "as it is");
    shown.SetPlain("fixed");
    Strings::SetLanguage("en");
    EXPECT_EQ(shown.text, "fixed");
    EXPECT_EQ(copy.text, "Bye, Ada!");
}

// The game's own tables: a key in one language only is a text some players never get.
TEST(GameStrings, EveryKeyIsInEveryLanguage) {
    const fs::path previous = Resources::Root();
    Resources::SetRoot(TP_BUILD_ASSETS);
    // No fixture does it here, so tables cached from another root are dropped by hand, and again
    // at the end.
    Strings::Reset();
    const std::vector<std::string> languages = Strings::Languages();
    ASSERT_EQ(languages, (std::vector<std::string>{"en", "pl"}));
    const std::vector<std::string> english = Strings::Keys("en");
    EXPECT_FALSE(english.empty());
    for (const std::string& language : languages) {
        for (const std::string& key : Strings::Keys(language)) {
            // Each language's keys are looked up in each language, so a gap is found whichever
            // table has it.
            for (const std::string& other : languages) EXPECT_TRUE(Strings::Has(key, other)) << key << " is in " << language << " but not in " << other;
        }
    }
    // Every count in Polish needs the three forms a whole number can take.
    for (const std::string& key : Strings::Keys("pl")) {
        // A key with neither form is plain text and needs no plurals. "other" is not asked for,
        // because whole numbers in Polish do not use it.
        if (!Strings::Has(key + ".one", "pl") && !Strings::Has(key + ".many", "pl")) continue;
        for (const char* form : {".one", ".few", ".many"}) EXPECT_TRUE(Strings::Has(key + form, "pl")) << key << form;
    }
    Resources::SetRoot(previous);
    Strings::Reset();
}

}  // namespace
