/*
 * Breaks texts into lines and measures them with SDL_ttf, keeping the opened fonts and finished
 * layouts in one shared state that has no lock. Lay answers from the cache or has Measure split
 * the text at newlines; WrapParagraph then fills lines word by word and leaves words wider than a
 * line to CutWord. Fonts open on first use of a size and stay open until Clear or the end of the
 * program.
 */
#include "platform/render/TextMeasure.h"

#include "platform/core/Log.h"
#include "platform/resources/Resources.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

namespace engine {

namespace {

struct FontCloser {
    void operator()(TTF_Font* f) const {
        if (f) TTF_CloseFont(f);
    }
};

// Past this many layouts the cache starts again: a score that changes every frame would
// otherwise keep every number it ever showed.
constexpr std::size_t kCacheLimit = 4096;

struct State {
    bool ttf = false;  // our own hold on the font library, so a renderer closing it leaves ours open
    bool reported = false;
    std::map<int, std::unique_ptr<TTF_Font, FontCloser>> fonts;
    std::map<std::tuple<int, int, std::string>, TextLines, std::less<>> layouts;

    ~State() { Close(); }
    // Fonts must be closed before TTF_Quit shuts the library down. Clearing the flag keeps a
    // second call from quitting twice and lets Font start the library again.
    void Close() {
        layouts.clear();
        fonts.clear();
        if (ttf) TTF_Quit();
        ttf = false;
    }
};

State& S() {
    static State s;
    return s;
}

TTF_Font* Font(int pixelSize) {
    State& s = S();
    if (auto it = s.fonts.find(pixelSize); it != s.fonts.end()) return it->second.get();
    if (!s.ttf) s.ttf = TTF_Init() == 0;
    TTF_Font* f = s.ttf ? TTF_OpenFont(Resources::FontPath().string().c_str(), pixelSize) : nullptr;
    if (!f && !s.reported) {
        s.reported = true;
        LogWarning("Resources: no font at \"" + Resources::FontPath().string() + "\" to measure texts with");
    }
    // A failed open is stored as null too, so that size is not tried again until Clear.
    s.fonts.emplace(pixelSize, std::unique_ptr<TTF_Font, FontCloser>(f));
    return f;
}

int Width(TTF_Font* font, const std::string& text) {
    if (text.empty()) return 0;
    int w = 0;
    return TTF_SizeUTF8(font, text.c_str(), &w, nullptr) == 0 ? w : 0;
}

// The bytes of the first `chars` characters of UTF-8 text.
std::size_t BytesOf(std::string_view text, int chars) {
    // Steps over a lead byte, then its continuation bytes (10xxxxxx), so a cut never splits a
    // character: for "éa", one character is 2 bytes and two are 3.
    std::size_t i = 0;
    for (int n = 0; n < chars && i < text.size(); ++n) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
}

// A word wider than a whole line, cut into pieces that each fit (at least one character each).
void CutWord(TTF_Font* font, std::string word, int wrap, TextLines& out, std::string& rest) {
    while (Width(font, word) > wrap) {
        int extent = 0, count = 0;
        TTF_MeasureUTF8(font, word.c_str(), wrap, &extent, &count);
        // The measure counts advances; the piece's own width can still come out a little wider.
        count = std::max(1, count);
        while (count > 1 && Width(font, word.substr(0, BytesOf(word, count))) > wrap) --count;
        const std::size_t cut = BytesOf(word, count);
        // A single character wider than the line cannot be cut further; without this the loop
        // would never end.
        if (cut >= word.size()) break;
        out.lines.push_back(word.substr(0, cut));
        out.cut = true;
        word.erase(0, cut);
    }
    // The last piece stays open as the current line, so the next word may still join it.
    rest = std::move(word);
}

void WrapParagraph(TTF_Font* font, std::string_view paragraph, int wrap, TextLines& out) {
    if (wrap <= 0) {
        out.lines.emplace_back(paragraph);
        return;
    }
    std::string line;
    std::size_t at = 0;
    bool any = false;
    // Runs of spaces shrink to one and outer spaces vanish, as empty words are skipped. The last
    // word sets at to size + 1, which ends the loop.
    while (at <= paragraph.size()) {
        const std::size_t space = std::min(paragraph.find(' ', at), paragraph.size());
        const std::string word(paragraph.substr(at, space - at));
        at = space + 1;
        if (word.empty()) continue;
        any = true;
        const std::string joined = line.empty() ? word : line + " " + word;
        if (Width(font, joined) <= wrap) {
            line = joined;
            continue;
        }
        if (!line.empty()) out.lines.push_back(line);
        // The word starts a new line; CutWord hands it back whole if it fits.
        CutWord(font, word, wrap, out, line);
    }
    // A paragraph without words still yields one empty line, so blank lines keep their height.
    if (!line.empty() || !any) out.lines.push_back(line);
}

TextLines Measure(TTF_Font* font, std::string_view text, int wrap) {
    TextLines t;
    std::size_t at = 0;
    while (true) {
        const std::size_t nl = text.find('\n', at);
        WrapParagraph(font, text.substr(at, nl == std::string_view::npos ? std::string_view::npos : nl - at), wrap, t);
        if (nl == std::string_view::npos) break;
        at = nl + 1;
    }
    for (const std::string& line : t.lines) t.width = std::max(t.width, static_cast<float>(Width(font, line)));
    const int skip = TTF_FontLineSkip(font);
    // With a font height of 30 and a skip of 24, three lines take 30 + 2 * 24 = 78.
    t.height = static_cast<float>(std::max(TTF_FontHeight(font), skip) + skip * static_cast<int>(t.lines.size() - 1));
    return t;
}

}  // namespace

TextLines TextMeasure::Lay(std::string_view text, int pixelSize, float wrapWidth) {
    if (text.empty()) return {};
    pixelSize = std::clamp(pixelSize, 1, 512);
    // Zero means no wrapping, so a width such as 0.5 is raised to 1 instead of switching it off.
    const int wrap = wrapWidth > 0.0f ? std::max(1, static_cast<int>(wrapWidth)) : 0;
    State& s = S();
    auto key = std::make_tuple(pixelSize, wrap, std::string(text));
    if (auto it = s.layouts.find(key); it != s.layouts.end()) return it->second;
    TTF_Font* font = Font(pixelSize);
    if (!font) return {{std::string(text)}, 0.0f, 0.0f};
    // Callers get copies, so dropping the whole cache leaves their layouts intact.
    if (s.layouts.size() >= kCacheLimit) s.layouts.clear();
    return s.layouts.emplace(std::move(key), Measure(font, text, wrap)).first->second;
}

bool TextMeasure::Available() { return Font(16) != nullptr; }

void TextMeasure::Clear() {
    S().Close();
    S().reported = false;
}

}  // namespace engine
