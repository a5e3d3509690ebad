#include "platform/resources/Resources.h"

#include "platform/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#ifndef TP_BUILD_ASSETS_DIR
#define TP_BUILD_ASSETS_DIR "assets"
#endif
#ifndef TP_BUILD_DIR
#define TP_BUILD_DIR ""
#endif
#ifndef TP_INSTALL_ASSETS_DIR
#define TP_INSTALL_ASSETS_DIR ""
#endif

namespace engine {
namespace fs = std::filesystem;
namespace {

struct ResourceState {
    fs::path root;
    std::map<std::string, SpritePtr, std::less<>> sprites;
    std::set<std::string, std::less<>> reportedMissing;
    SpritePtr placeholder;
};

fs::path ExecutableFolder() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    fs::path p(base);
    SDL_free(base);
    return p;
}

ResourceState& S() {
    static ResourceState s = [] {
        ResourceState r;
        const char* env = std::getenv("TP_ASSETS");
        r.root = Resources::ChooseRoot({.fromEnvironment = env ? env : "",
                                        .executableFolder = ExecutableFolder(),
                                        .buildFolder = TP_BUILD_DIR,
                                        .buildAssets = TP_BUILD_ASSETS_DIR,
                                        .installAssets = TP_INSTALL_ASSETS_DIR});
        return r;
    }();
    return s;
}

// Files are read through SDL_RWops rather than the C++ streams, so that the same code reads them
// where they are no plain files (inside a phone's application package).
struct RwCloser {
    void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};

std::string ReadHead(const fs::path& file, std::size_t bytes) {
    std::unique_ptr<SDL_RWops, RwCloser> rw(SDL_RWFromFile(file.string().c_str(), "rb"));
    std::string head(bytes, '\0');
    if (!rw) return {};
    const std::size_t got = SDL_RWread(rw.get(), head.data(), 1, head.size());
    head.resize(got);
    return head;
}

// Numbers in asset files are always written with a decimal point: std::from_chars reads them the
// same whatever the player's locale says a decimal separator is (stof and sscanf do not).
std::optional<float> ParseFloat(std::string_view text, std::size_t& at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == ',')) ++at;
    float value = 0;
    const auto [end, ec] = std::from_chars(text.data() + at, text.data() + text.size(), value);
    if (ec != std::errc()) return std::nullopt;
    at = static_cast<std::size_t>(end - text.data());
    return value;
}

std::string Normalise(std::string_view path) {
    std::string p(path);
    while (!p.empty() && p.back() == '/') p.pop_back();
    while (!p.empty() && p.front() == '/') p.erase(p.begin());
    return p;
}

std::optional<float> AttributeNumber(const std::string& head, const char* attr) {
    const std::string key = std::string(" ") + attr + "=\"";
    const auto at = head.find(key);
    if (at == std::string::npos) return std::nullopt;
    std::size_t from = at + key.size();
    return ParseFloat(head, from);
}

// Reads width and height from the <svg> element; falls back to the viewBox, then to 100 x 100.
Vector2 SvgSize(const fs::path& file) {
    std::string head = ReadHead(file, 2048);
    const auto svg = head.find("<svg");
    if (svg == std::string::npos) return {100, 100};
    head = head.substr(svg, head.find('>', svg) - svg);
    for (char& ch : head)
        if (ch == '\n' || ch == '\t' || ch == '\r') ch = ' ';
    auto w = AttributeNumber(head, "width"), h = AttributeNumber(head, "height");
    if (w && h && *w > 0 && *h > 0) return {*w, *h};
    const std::string vb = " viewBox=\"";
    if (const auto at = head.find(vb); at != std::string::npos) {
        std::size_t from = at + vb.size();
        const auto x = ParseFloat(head, from), y = ParseFloat(head, from);
        const auto vw = ParseFloat(head, from), vh = ParseFloat(head, from);
        if (x && y && vw && vh && *vw > 0 && *vh > 0) return {*vw, *vh};
    }
    return {100, 100};
}

// PNG keeps its size in the IHDR chunk: bytes 16..23, big-endian.
Vector2 PngSize(const fs::path& file) {
    const std::string head = ReadHead(file, 24);
    const auto* h = reinterpret_cast<const unsigned char*>(head.data());
    if (head.size() < 24 || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return {0, 0};
    auto be = [&](int i) { return (h[i] << 24) | (h[i + 1] << 16) | (h[i + 2] << 8) | h[i + 3]; };
    return {static_cast<float>(be(16)), static_cast<float>(be(20))};
}

SpritePtr MakeSprite(const std::string& path, const fs::path& file) {
    if (file.extension() == ".svg") return std::make_shared<Sprite>(path, file, Sprite::Format::Svg, SvgSize(file));
    Vector2 size = PngSize(file);
    // An unreadable header: give it the placeholder's size, so the broken picture shows up.
    if (size.x <= 0 || size.y <= 0) size = {64, 64};
    return std::make_shared<Sprite>(path, file, Sprite::Format::Png, size);
}

// Numbers first, in numeric order, then the other names in text order.
bool NumericLess(const std::string& a, const std::string& b) {
    auto number = [](const std::string& s) -> std::optional<long> {
        if (s.empty() || s.size() > 9 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        return std::stol(s);
    };
    const auto na = number(a), nb = number(b);
    if (na && nb) return *na < *nb || (*na == *nb && a < b);
    if (na != nb) return na.has_value();
    return a < b;
}

}  // namespace

fs::path Resources::ChooseRoot(const RootSearch& search) {
    if (!search.fromEnvironment.empty()) return search.fromEnvironment;
    std::error_code ec;
    auto usable = [&](const fs::path& p) { return !p.empty() && fs::is_directory(p, ec); };
    const fs::path exe = search.executableFolder;
    if (!exe.empty()) {
        // Beside the program (a portable folder), then the data folder of the prefix it is
        // installed in, wherever that prefix was moved (a package unpacked anywhere).
        for (const fs::path& p : {exe / "assets", exe / ".." / "share" / "turtle-pet" / "assets"})
            if (usable(p)) return p.lexically_normal();
        // A program of the build tree reads the build's assets, even when an older copy of the
        // game is installed: developers see their own changes.
        if (!search.buildFolder.empty()) {
            const auto rel = fs::weakly_canonical(exe, ec).lexically_relative(fs::weakly_canonical(search.buildFolder, ec));
            if (!rel.empty() && *rel.begin() != ".." && usable(search.buildAssets)) return search.buildAssets;
        }
    }
    if (usable(search.installAssets)) return search.installAssets;
    return search.buildAssets;
}

void Resources::SetRoot(const fs::path& root) {
    S().root = root;
    Clear();
}

const fs::path& Resources::Root() { return S().root; }

fs::path Resources::FindFile(std::string_view path, std::initializer_list<const char*> extensions) {
    const std::string p = Normalise(path);
    if (p.empty()) return {};
    std::error_code ec;
    for (const char* ext : extensions) {
        fs::path f = S().root / (p + ext);
        if (fs::is_regular_file(f, ec)) return f;
    }
    return {};
}

SpritePtr Resources::LoadSprite(std::string_view path) {
    ResourceState& s = S();
    const std::string p = Normalise(path);
    if (auto it = s.sprites.find(p); it != s.sprites.end()) return it->second;
    const fs::path file = FindFile(p, {".svg", ".png"});
    if (file.empty()) {
        if (s.reportedMissing.insert(p).second)
            LogWarning("Resources: no sprite \"" + p + "\" (no " + p + ".svg or .png under " + s.root.string() + ")");
        return nullptr;
    }
    SpritePtr sprite = MakeSprite(p, file);
    s.sprites.emplace(p, sprite);
    return sprite;
}

SpritePtr Resources::LoadSpriteOrPlaceholder(std::string_view path) {
    if (SpritePtr s = LoadSprite(path)) return s;
    return Placeholder();
}

std::vector<SpritePtr> Resources::LoadAllSprites(std::string_view folder) {
    const std::string p = Normalise(folder);
    std::vector<SpritePtr> out;
    std::error_code ec;
    const fs::path dir = S().root / p;
    if (!fs::is_directory(dir, ec)) return out;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        const auto ext = entry.path().extension();
        if (ext != ".svg" && ext != ".png") continue;
        const std::string stem = entry.path().stem().string();
        // A name in both formats counts once, as LoadSprite would find it.
        if (std::find(names.begin(), names.end(), stem) == names.end()) names.push_back(stem);
    }
    std::sort(names.begin(), names.end(), NumericLess);
    for (const auto& n : names)
        if (SpritePtr s = LoadSprite(p.empty() ? n : p + "/" + n)) out.push_back(std::move(s));
    return out;
}

SpritePtr Resources::Placeholder() {
    ResourceState& s = S();
    if (!s.placeholder)
        s.placeholder = std::make_shared<Sprite>("placeholder", fs::path(), Sprite::Format::Placeholder, Vector2{64, 64});
    return s.placeholder;
}

fs::path Resources::FontPath() { return S().root / "Fonts" / "DejaVuSans.ttf"; }

void Resources::ForgetTextures() {
    for (auto& [k, sprite] : S().sprites) sprite->Cache() = {};
    if (S().placeholder) S().placeholder->Cache() = {};
}

void Resources::Clear() {
    S().sprites.clear();
    S().reportedMissing.clear();
}

}  // namespace engine
