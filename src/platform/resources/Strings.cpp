/*
 * Turns keys into player-facing text in the current language. Get loads that language's table on
 * first use, finds the key or a plural form of it, and puts the arguments in; on a miss it repeats
 * the search in the fallback table, and at last returns the key itself. Tables, current language,
 * warnings already given and listeners share one static State. SetLanguage and Reset change the
 * state first and then call the listeners, so that a listener calling Get sees the new text.
 */
#include "platform/resources/Strings.h"

#include "platform/core/Log.h"
#include "platform/resources/Resources.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <set>

namespace engine {

namespace {

constexpr const char* kFallback = "en";
constexpr std::string_view kForms[] = {"one", "few", "many", "other"};

using Table = std::map<std::string, std::string, std::less<>>;

// The transparent comparators let a string_view be looked up without building a string.
struct State {
    std::map<std::string, Table, std::less<>> tables;
    std::string language = kFallback;
    std::set<std::string, std::less<>> warned;
    std::vector<std::function<void()>> listeners;
};

State& S() {
    static State s;
    return s;
}

std::filesystem::path Folder() { return Resources::Root() / "Strings"; }

// A backslash before "n" gives a line break, before another character that character; a lone one
// at the end stays.
std::string Unescape(std::string_view v) {
    std::string out;
    out.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] == '\\' && i + 1 < v.size()) {
            const char n = v[++i];
            out += n == 'n' ? '\n' : n;
        } else {
            out += v[i];
        }
    }
    return out;
}

std::string_view Trim(std::string_view v) {
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.front()))) v.remove_prefix(1);
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back()))) v.remove_suffix(1);
    return v;
}

// Reads a table once and keeps it, even when the file is missing: the empty table then stops a
// second read and warning. The reference stays good while other languages load, since map nodes
// don't move, but not past Reset.
const Table& Load(std::string_view language) {
    State& s = S();
    if (auto it = s.tables.find(language); it != s.tables.end()) return it->second;
    Table t;
    const std::filesystem::path file = Folder() / (std::string(language) + ".strings");
    std::ifstream in(file);
    if (!in) LogWarning("Strings: no table \"" + file.string() + "\"");
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string_view l = Trim(line);
        if (l.empty() || l.front() == '#') continue;
        const std::size_t eq = l.find('=');
        if (eq == std::string_view::npos || Trim(l.substr(0, eq)).empty()) {
            LogWarning("Strings: " + file.filename().string() + " line " + std::to_string(number) +
                       " is not \"key = text\"");
            continue;
        }
        // Only the first "=" splits, so "a = b=c" gives "b=c". Trimming comes before unescaping,
        // so a "\n" at the end of a text survives. A repeated key keeps its last text.
        t.insert_or_assign(std::string(Trim(l.substr(0, eq))), Unescape(Trim(l.substr(eq + 1))));
    }
    return s.tables.emplace(std::string(language), std::move(t)).first->second;
}

bool IsForm(std::string_view suffix) {
    return std::find(std::begin(kForms), std::end(kForms), suffix) != std::end(kForms);
}

// The text of a key in one table: the key itself, or its plural form for the count.
const std::string* Find(const Table& t, std::string_view language, std::string_view key, const Strings::Args& args) {
    if (auto it = t.find(key); it != t.end()) return &it->second;
    // Without a first argument that starts with a number, the count is 0: "other" in English,
    // "many" in Polish.
    double count = 0.0;
    if (!args.empty()) {
        const std::string& a = args.front();
        const char* end = a.data() + a.size();
        if (std::from_chars(a.data(), end, count).ec != std::errc()) count = 0.0;
    }
    std::string k(key);
    k += '.';
    const std::size_t base = k.size();
    for (std::string_view form : {Strings::PluralForm(language, count), std::string_view("other"), std::string_view("many")}) {
        k.resize(base);
        k += form;
        if (auto it = t.find(k); it != t.end()) return &it->second;
    }
    return nullptr;
}

// Replaces "{0}" by the first argument and so on. "{}", "{x}" or an index with no argument stays
// as written, and inserted text isn't scanned for further braces.
std::string Format(const std::string& text, const Strings::Args& args) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            const std::size_t close = text.find('}', i);
            std::size_t index = 0;
            if (close != std::string::npos &&
                std::from_chars(text.data() + i + 1, text.data() + close, index).ptr == text.data() + close &&
                close > i + 1 && index < args.size()) {
                out += args[index];
                i = close;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

void Warn(std::string_view key, const std::string& message) {
    State& s = S();
    // The language is part of the id, so a key warns once in each language, not on each Get.
    std::string id = s.language + ":" + std::string(key);
    if (!s.warned.insert(std::move(id)).second) return;
    LogWarning(message);
}

}  // namespace

std::vector<std::string> Strings::Languages() {
    std::vector<std::string> codes;
    // With the error code, a missing folder gives an empty list instead of an exception.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(Folder(), ec)) {
        if (e.path().extension() == ".strings") codes.push_back(e.path().stem().string());
    }
    std::sort(codes.begin(), codes.end());
    return codes;
}

void Strings::SetLanguage(std::string_view code) {
    State& s = S();
    const std::vector<std::string> known = Languages();
    std::string chosen = std::find(known.begin(), known.end(), code) != known.end() ? std::string(code) : kFallback;
    // Listeners run only on a real change; an unknown code while English is current does nothing.
    if (chosen == s.language) return;
    s.language = std::move(chosen);
    for (const auto& listener : s.listeners) listener();
}

void Strings::UseSetting(std::string_view setting) {
    SetLanguage(setting == "system" || setting.empty() ? FromLocales(PreferredLocales()) : std::string(setting));
}

const std::string& Strings::Language() { return S().language; }

std::string Strings::FromLocales(const std::vector<std::string>& locales) {
    const std::vector<std::string> known = Languages();
    for (const std::string& locale : locales) {
        // "pl_PL", "pl-PL" and "PL.UTF-8" all come down to "pl".
        std::string code = locale.substr(0, locale.find_first_of("_-.@"));
        std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (std::find(known.begin(), known.end(), code) != known.end()) return code;
    }
    return kFallback;
}

std::vector<std::string> Strings::PreferredLocales() {
    std::vector<std::string> out;
    SDL_Locale* list = SDL_GetPreferredLocales();
    if (!list) return out;
    // SDL ends the list with an entry whose language is null; the strings are copied before the
    // list is freed.
    for (const SDL_Locale* l = list; l->language; ++l) {
        std::string code = l->language;
        if (l->country) code += std::string("_") + l->country;
        out.push_back(std::move(code));
    }
    SDL_free(list);
    return out;
}

// The sign is dropped and a fraction is "other". Polish examples: 22 is "few", 12 and 112 are
// "many", and so is 21, as only 1 itself is "one".
std::string_view Strings::PluralForm(std::string_view language, double count) {
    const double whole = std::floor(std::fabs(count));
    if (whole != std::fabs(count)) return "other";
    const auto n = static_cast<unsigned long long>(whole);
    if (language == "pl") {
        if (n == 1) return "one";
        const unsigned long long tens = n % 10, hundreds = n % 100;
        if (tens >= 2 && tens <= 4 && !(hundreds >= 12 && hundreds <= 14)) return "few";
        return "many";
    }
    return n == 1 ? "one" : "other";
}

std::string Strings::Get(std::string_view key, const Args& args) {
    State& s = S();
    if (const std::string* t = Find(Load(s.language), s.language, key, args)) return Format(*t, args);
    if (s.language != kFallback) {
        if (const std::string* t = Find(Load(kFallback), kFallback, key, args)) {
            Warn(key, "Strings: \"" + std::string(key) + "\" is missing in " + s.language + "; English shown");
            return Format(*t, args);
        }
    }
    Warn(key, "Strings: no text for \"" + std::string(key) + "\"");
    return std::string(key);
}

// Looks in this one table, without the English fallback; a single plural form is enough.
bool Strings::Has(std::string_view key, std::string_view language) {
    const Table& t = Load(language);
    if (t.count(key)) return true;
    std::string k(key);
    k += '.';
    for (std::string_view form : kForms) {
        if (t.count(k + std::string(form))) return true;
    }
    return false;
}

std::vector<std::string> Strings::Keys(std::string_view language) {
    std::set<std::string> keys;
    for (const auto& [key, text] : Load(language)) {
        const std::size_t dot = key.rfind('.');
        // Only a known form is cut off: "coins.few" becomes "coins", while "menu.title" stays
        // whole. The set merges the repeats.
        keys.insert(dot != std::string::npos && IsForm(std::string_view(key).substr(dot + 1)) ? key.substr(0, dot) : key);
    }
    return {keys.begin(), keys.end()};
}

// Listeners can't be removed and outlast Reset, so what one captures must live as long.
void Strings::OnChange(std::function<void()> listener) { S().listeners.push_back(std::move(listener)); }

// The language chosen stays; listeners run after the clearing, so their lookups read the files
// again.
void Strings::Reset() {
    State& s = S();
    s.tables.clear();
    s.warned.clear();
    for (const auto& listener : s.listeners) listener();
}

}  // namespace engine
