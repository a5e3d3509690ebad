#include "platform/resources/Resources.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#ifndef TP_BUILD_ASSETS_DIR
#define TP_BUILD_ASSETS_DIR "assets"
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

ResourceState& S() {
    static ResourceState s = [] {
        ResourceState r;
        const char* env = std::getenv("TP_ASSETS");
        r.root = env && *env ? fs::path(env) : fs::path(TP_BUILD_ASSETS_DIR);
        return r;
    }();
    return s;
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
    try {
        return std::stof(head.substr(at + key.size()));
    } catch (...) {
        return std::nullopt;
    }
}

// Reads width and height from the <svg> element; falls back to the viewBox, then to 100 x 100.
Vector2 SvgSize(const fs::path& file) {
    std::ifstream in(file);
    std::string head(2048, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    const auto svg = head.find("<svg");
    if (svg == std::string::npos) return {100, 100};
    head = head.substr(svg, head.find('>', svg) - svg);
    for (char& ch : head)
        if (ch == '\n' || ch == '\t' || ch == '\r') ch = ' ';
    auto w = AttributeNumber(head, "width"), h = AttributeNumber(head, "height");
    if (w && h && *w > 0 && *h > 0) return {*w, *h};
    const std::string vb = " viewBox=\"";
    if (const auto at = head.find(vb); at != std::string::npos) {
        float x = 0, y = 0, vw = 0, vh = 0;
        if (std::sscanf(head.c_str() + at + vb.size(), "%f %f %f %f", &x, &y, &vw, &vh) == 4 && vw > 0 && vh > 0)
            return {vw, vh};
    }
    return {100, 100};
}

// PNG keeps its size in the IHDR chunk: bytes 16..23, big-endian.
Vector2 PngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    if (in.gcount() < 24 || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return {0, 0};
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
