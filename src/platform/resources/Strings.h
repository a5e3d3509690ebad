#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Every text a player reads, by key, in the language chosen. One table a language, read from
// assets/Strings/<code>.strings: lines "key = text", "#" comments, "\n" for a line break.
// "{0}", "{1}" ... take the arguments. A key whose text depends on a count has one line a plural
// form ("coins.one", "coins.few", "coins.many", "coins.other"); the form is chosen by the first
// argument, read as a number. English is the fallback: a key missing in the language chosen is
// taken from English, with one warning naming it.
class Strings {
public:
    using Args = std::vector<std::string>;

    // The codes with a table in the assets ("en", "pl"), in order of their codes.
    static std::vector<std::string> Languages();
    // Switches the tables; an unknown code gives English. Texts showing a key change at once.
    static void SetLanguage(std::string_view code);
    static const std::string& Language();

    // Applies a language setting: "system" (the platform's preferred locales, the default) or a code.
    static void UseSetting(std::string_view setting);

    // The first supported language among locales such as "pl_PL", "pl-PL" or "en", else English.
    static std::string FromLocales(const std::vector<std::string>& locales);
    // What the platform says the player prefers, best first ("pl_PL", "en_GB", ...).
    static std::vector<std::string> PreferredLocales();

    static std::string Get(std::string_view key, const Args& args = {});
    static bool Has(std::string_view key, std::string_view language);

    // The plural form ("one", "few", "many", "other") a language gives a count.
    static std::string_view PluralForm(std::string_view language, double count);

    // Every key of a language's table, plural forms folded into their key ("coins").
    static std::vector<std::string> Keys(std::string_view language);

    // Called after every change of language (texts showing a key rewrite themselves).
    static void OnChange(std::function<void()> listener);

    // Forgets the loaded tables and warnings (tests that write tables of their own).
    static void Reset();
};

// Short form for code that builds a text.
inline std::string Tr(std::string_view key, const Strings::Args& args = {}) { return Strings::Get(key, args); }

}  // namespace engine
