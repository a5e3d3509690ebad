/*
 * Turns sprite, text and clip draws into SDL calls, making textures on demand and caching them
 * with the sprite or text. On SDL's software renderer it also keeps the pixels left by a frame's
 * leading commands. The next frame's commands are then held back while a running hash shows
 * whether it opens the same way; if so the kept pixels are copied in one go, otherwise the held
 * commands are replayed. Held commands reach the target at the latest in FinishFrame, which both
 * SavePng and EndFrame call first.
 */
#include "platform/render/SdlRenderer.h"

#include "platform/core/Log.h"
#include "platform/resources/RasterCache.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string_view>

namespace engine {
namespace {

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_FRect ToSdl(const RectF& r) { return {r.x, r.y, r.w, r.h}; }

// Renderers alive now, by generation. SDL frees a renderer's textures with it, so a texture
// still held (by a Text, say) after its renderer went must not be freed again.
std::set<std::uint64_t>& AliveRenderers() {
    static std::set<std::uint64_t> alive;
    return alive;
}
// Starts at 1, so the 0 in a fresh TextCache matches no renderer.
std::uint64_t nextGeneration = 1;

// The deleter captures the generation number and not the renderer, so it can still run after the
// renderer is gone; it then leaves the texture alone.
std::shared_ptr<SDL_Texture> Own(SDL_Texture* t, std::uint64_t generation) {
    return {t, [generation](SDL_Texture* p) {
                if (p && AliveRenderers().count(generation)) SDL_DestroyTexture(p);
            }};
}

int Flip(bool x, bool y) {
    return (x ? SDL_FLIP_HORIZONTAL : 0) | (y ? SDL_FLIP_VERTICAL : 0);
}

// Sizes an SVG is rasterised at, so that a growing pop-up does not rasterise every frame.
int Bucket(float pixels) {
    // Rounds up to a multiple of 16: 97 to 112 pixels all give 112, and 113 gives 128. Zero is
    // raised to 1 first and so gives 16, and the upper limit 4096 is itself a multiple.
    const int p = std::clamp(static_cast<int>(std::ceil(pixels)), 1, 4096);
    return (p + 15) / 16 * 16;
}

}  // namespace

void SdlRenderer::FontCloser::operator()(TTF_Font* f) const {
    if (f) TTF_CloseFont(f);
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer), generation_(nextGeneration++) {
    AliveRenderers().insert(generation_);
    // A hold of our own on the font library: the text measure keeps one too, and neither may
    // close it under the other.
    ttf_ = TTF_Init() == 0;
    // Lets the alpha of plain rectangles take effect; textures carry a blend mode of their own.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && info.name && std::string_view(info.name) == "software";
    keepsOpenings_ = software_;
}

SdlRenderer::~SdlRenderer() {
    // Sprites outlive us in the resource cache; their textures must not.
    Resources::ForgetTextures();
    // Fonts must be closed while the library is still up, so this comes before TTF_Quit. The
    // matching TTF_Quit is owed only if TTF_Init succeeded.
    fonts_.clear();
    if (ttf_) TTF_Quit();
    // From here on the textures we made are the SDL renderer's to free, not their holders'.
    AliveRenderers().erase(generation_);
}

int SdlRenderer::Width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderer::Height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

void SdlRenderer::BeginFrame(Color clear) {
    clear_ = clear;
    if (!keepsOpenings_) return PutClear();
    // The finished frame's hashes become the ones to compare with, and the older list is emptied
    // for reuse.
    lastHashes_.swap(hashes_);
    hashes_.clear();
    areas_.clear();
    pending_.clear();
    running_ = DrawHash();
    running_.AddClear(clear);
    divergedFromLast_ = false;
    finished_ = false;
    // Kept pixels fit only the size they were read at, so a resized target drops them.
    if (opening_.texture && (opening_.width != Width() || opening_.height != Height())) opening_ = {};
    // With an opening at hand even the clear is held back: either the kept picture covers the
    // whole target or PutPending clears it first.
    deferring_ = opening_.texture != nullptr;
    if (!deferring_) PutClear();
}

void SdlRenderer::PutClear() {
    // Also ends the clip of the frame before, so each frame starts unclipped.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, Channel(clear_.r), Channel(clear_.g), Channel(clear_.b), 255);
    SDL_RenderClear(renderer_);
}

// Goes straight to the functions that draw. Replaying through Draw, DrawText or SetClip would
// record the command a second time.
void SdlRenderer::Put(const Command& command) {
    if (const auto* sprite = std::get_if<SpriteDraw>(&command)) return DrawNow(*sprite);
    if (const auto* text = std::get_if<TextDraw>(&command)) return DrawTextNow(*text);
    const Clip& clip = std::get<Clip>(command);
    SetClipNow(clip.set ? &clip.rect : nullptr);
}

void SdlRenderer::PutPending() {
    PutClear();
    for (const Command& c : pending_) Put(c);
    pending_.clear();
}

// Each command of a frame, in order: drawn at once, or held while the frame may still open as
// the kept picture does, and then either replaced by that picture or drawn after all.
void SdlRenderer::Take(const Command& command, float area) {
    const std::size_t index = hashes_.size();
    // running_ is not reset between commands, so entry i stands for the clear and all commands
    // from 0 to i. Comparing one entry therefore compares the whole frame up to there.
    hashes_.push_back(running_.Value());
    // A running total: entry i is the area drawn by commands 0 to i, with overlapping draws
    // counted each time.
    areas_.push_back((index ? areas_[index - 1] : 0.0f) + area);
    if (!divergedFromLast_ && (index >= lastHashes_.size() || lastHashes_[index] != hashes_[index])) {
        divergedFromLast_ = true;
        // What is on the target now is the part this frame shares with the last one.
        if (!deferring_) KeepOpening(index);
    }
    if (!deferring_) return Put(command);
    // The copy still holds pointers to the sprite, the string and the text cache, so these must
    // stay alive and unchanged until the held commands are put down or dropped.
    pending_.push_back(command);
    if (pending_.size() < opening_.length) return;
    deferring_ = false;
    // Reached once, at the opening's last command: for a length of 40 that is index 39, whose hash
    // covers everything held so far.
    if (hashes_[index] != opening_.hash) {
        opening_ = {};
        return PutPending();
    }
    // The clear was held back, so the last frame's clip may still be set and would cut the copy.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, opening_.texture.get(), nullptr, nullptr);
    // The clip the opening's commands left behind holds for what follows.
    for (auto it = pending_.rbegin(); it != pending_.rend(); ++it)
        if (std::holds_alternative<Clip>(*it)) {
            Put(*it);
            break;
        }
    pending_.clear();
}

// Keeps the target's pixels as the opening of `length` commands, when copying them back whole
// saves enough: they must cover half the screen, or a quarter more than the opening kept now.
void SdlRenderer::KeepOpening(std::size_t length) {
    // A kept opening is replaced only by a longer one, so a short match does not throw away a
    // better picture.
    if (length == 0 || (opening_.texture && length <= opening_.length)) return;
    const int w = Width(), h = Height();
    const float screen = static_cast<float>(w) * static_cast<float>(h), area = areas_[length - 1];
    // On a 1000 by 1000 screen the first opening needs an area of 500000; with one of 600000 kept,
    // the next must reach 850000.
    if (area < 0.5f * screen || (opening_.texture && area - opening_.area < 0.25f * screen)) return;
    if (!opening_.texture || opening_.width != w || opening_.height != h) {
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!t) return;
        // The copy has to replace whatever the target holds, because no clear comes before it.
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        opening_.texture = Own(t, generation_);
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(opening_.texture.get(), nullptr, &pixels, &pitch) != 0) return;
    const bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels, pitch) == 0;
    SDL_UnlockTexture(opening_.texture.get());
    // The texture may be partly overwritten by now and no longer match its hash, so the whole
    // opening goes.
    if (!read) {
        opening_ = {};
        return;
    }
    // The description is written only after the pixels are in, so hash, length and picture belong
    // together.
    opening_.length = length;
    opening_.hash = hashes_[length - 1];
    opening_.area = area;
    opening_.width = w;
    opening_.height = h;
}

void SdlRenderer::FinishFrame() {
    // A frame with a screenshot gets here twice, from SavePng and then from EndFrame; the second
    // call must not act again.
    if (finished_) return;
    finished_ = true;
    if (deferring_) {
        // The frame ended inside the kept opening: it is not the same picture.
        deferring_ = false;
        opening_ = {};
        PutPending();
    }
    // The frame matched the last one to its end, so no difference ever triggered KeepOpening; the
    // finished picture is itself offered as the opening.
    if (!divergedFromLast_ && hashes_.size() == lastHashes_.size()) KeepOpening(hashes_.size());
}

// Gives the sprite's texture, made if needed, or null when it cannot be had. A PNG is loaded once
// at its own size, whatever size is drawn; other formats are rasterised near the drawn size and
// re-made when that moves too far. The cache owns the result, and a later call with another size
// may destroy it, so use it at once.
SDL_Texture* SdlRenderer::TextureFor(const Sprite& sprite, float drawWidth, float drawHeight) {
    Sprite::TextureCache& c = sprite.Cache();
    // A failure is remembered, so a bad file is reported once and not read again on every draw.
    if (c.failed) return nullptr;
    if (sprite.GetFormat() == Sprite::Format::Png) {
        if (!c.texture) {
            SDL_Texture* t = IMG_LoadTexture(renderer_, sprite.File().string().c_str());
            if (!t) {
                c.failed = true;
                LogWarning("Resources: cannot read \"" + sprite.File().string() + "\": " + IMG_GetError());
                return nullptr;
            }
            c.texture = Own(t, generation_);
            SDL_QueryTexture(t, nullptr, nullptr, &c.width, &c.height);
        }
        return c.texture.get();
    }
    const int w = Bucket(std::fabs(drawWidth)), h = Bucket(std::fabs(drawHeight));
    // Tolerates some stretching before rasterising anew: a texture 160 wide serves wanted widths
    // from 80 to 200, and the height is judged the same way. Both must fit.
    const bool fits = c.texture && w <= c.width * 5 / 4 && w * 2 >= c.width && h <= c.height * 5 / 4 && h * 2 >= c.height;
    if (fits) return c.texture.get();
    SDL_Surface* surface = RasterCache::Shared().Load(sprite.File(), w, h, [](std::string_view svg, int width, int height) {
        SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
        SDL_Surface* made = rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
        // The SVG loader leaves the stream open, so it is closed here whether or not an image came
        // out.
        if (rw) SDL_RWclose(rw);
        return made;
    });
    if (!surface) {
        c.failed = true;
        c.texture.reset();
        LogWarning("Resources: cannot read \"" + sprite.File().string() + "\": " + IMG_GetError());
        return nullptr;
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    // Not marked as failed, so the next draw tries again; the cache keeps what it had.
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    c.texture = Own(t, generation_);
    c.width = w;
    c.height = h;
    return t;
}

void SdlRenderer::DrawPlaceholder(const SpriteDraw& d) {
    // Magenta with a black check: impossible to mistake for art.
    SDL_SetRenderDrawColor(renderer_, 255, 0, 255, Channel(d.color.a));
    const SDL_FRect r = ToSdl(d.dst);
    SDL_RenderFillRectF(renderer_, &r);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, Channel(d.color.a));
    // Mirrored like any picture, so a flipped placeholder shows the flip.
    const bool mirrored = d.flipX != d.flipY;
    // Flipping both ways leaves a two by two check as it was, so only a single flip moves the
    // black quarters: in a box 40 wide, q1 then starts 20 from the left instead of 0.
    const SDL_FRect q1{r.x + (mirrored ? r.w / 2 : 0), r.y, r.w / 2, r.h / 2};
    const SDL_FRect q2{r.x + (mirrored ? 0 : r.w / 2), r.y + r.h / 2, r.w / 2, r.h / 2};
    SDL_RenderFillRectF(renderer_, &q1);
    SDL_RenderFillRectF(renderer_, &q2);
}

void SdlRenderer::Draw(const SpriteDraw& d) {
    if (!keepsOpenings_) return DrawNow(d);
    // The same test as in DrawNow, made before hashing, so a draw that puts nothing down neither
    // changes the hash nor takes an index.
    if (d.dst.w <= 0.0f || d.dst.h <= 0.0f || d.color.a <= 0.0f) return;
    running_.Add(d);
    // A picture re-made at another size draws other pixels at the same place.
    if (d.sprite && d.sprite->GetFormat() != Sprite::Format::Placeholder) {
        // Asks for the size of the whole picture, not of the part shown: a bar 50 wide showing a
        // quarter of its picture needs a texture 200 wide. The small floor avoids dividing by
        // zero.
        const SDL_Texture* t = TextureFor(*d.sprite, d.dst.w / std::max(d.source.w, 1e-6f), d.dst.h / std::max(d.source.h, 1e-6f));
        const Sprite::TextureCache& c = d.sprite->Cache();
        running_.Mix(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(t)));
        // The size goes in beside the address, since a new texture may be given the address of a
        // destroyed one.
        running_.Mix(static_cast<std::uint64_t>(c.width) << 32 | static_cast<std::uint32_t>(c.height));
    }
    Take(d, std::fabs(d.dst.w * d.dst.h));
}

void SdlRenderer::DrawNow(const SpriteDraw& d) {
    if (d.dst.w <= 0.0f || d.dst.h <= 0.0f || d.color.a <= 0.0f) return;
    if (!d.sprite) {
        SDL_SetRenderDrawColor(renderer_, Channel(d.color.r), Channel(d.color.g), Channel(d.color.b), Channel(d.color.a));
        const SDL_FRect r = ToSdl(d.dst);
        if (d.angle == 0.0f) {
            SDL_RenderFillRectF(renderer_, &r);
            return;
        }
        // A rotated plain rectangle: draw it as two triangles.
        const float rad = d.angle * 3.14159265f / 180.0f, cs = std::cos(rad), sn = std::sin(rad);
        const SDL_FPoint c{d.dst.x + d.pivot.x, d.dst.y + d.pivot.y};
        // Turns a corner about the pivot. With y downwards a positive angle is clockwise: at 90
        // degrees a point 1 to the right of the pivot lands 1 below it.
        auto corner = [&](float x, float y) {
            const float dx = x - c.x, dy = y - c.y;
            return SDL_Vertex{{c.x + dx * cs - dy * sn, c.y + dx * sn + dy * cs},
                              {Channel(d.color.r), Channel(d.color.g), Channel(d.color.b), Channel(d.color.a)}, {0, 0}};
        };
        const SDL_Vertex v[4] = {corner(r.x, r.y), corner(r.x + r.w, r.y), corner(r.x + r.w, r.y + r.h), corner(r.x, r.y + r.h)};
        // Two triangles that share the diagonal from corner 0 to corner 2.
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer_, nullptr, v, 4, idx, 6);
        return;
    }
    if (d.sprite->GetFormat() == Sprite::Format::Placeholder) return DrawPlaceholder(d);
    const float fullW = d.dst.w / std::max(d.source.w, 1e-6f), fullH = d.dst.h / std::max(d.source.h, 1e-6f);
    SDL_Texture* t = TextureFor(*d.sprite, fullW, fullH);
    if (!t) return DrawPlaceholder(d);
    const Sprite::TextureCache& c = d.sprite->Cache();
    // Tint and alpha are stored in the texture, which all draws of this sprite share, so they are
    // set anew before every copy.
    SDL_SetTextureColorMod(t, Channel(d.color.r), Channel(d.color.g), Channel(d.color.b));
    SDL_SetTextureAlphaMod(t, Channel(d.color.a));
    // Fractions become texture pixels: x 0.25 of a texture 160 wide starts at 40. At least one
    // pixel is taken, so a nearly empty fill still has something to copy.
    const SDL_Rect src{static_cast<int>(std::lround(d.source.x * static_cast<float>(c.width))),
                       static_cast<int>(std::lround(d.source.y * static_cast<float>(c.height))),
                       std::max(1, static_cast<int>(std::lround(d.source.w * static_cast<float>(c.width)))),
                       std::max(1, static_cast<int>(std::lround(d.source.h * static_cast<float>(c.height))))};
    const SDL_FRect dst = ToSdl(d.dst);
    // The plain copy is much cheaper on software renderers than the rotating one.
    if (d.angle == 0.0f && !d.flipX && !d.flipY) {
        SDL_RenderCopyF(renderer_, t, &src, &dst);
        return;
    }
    const SDL_FPoint pivot{d.pivot.x, d.pivot.y};
    SDL_RenderCopyExF(renderer_, t, &src, &dst, static_cast<double>(d.angle), &pivot,
                      static_cast<SDL_RendererFlip>(Flip(d.flipX, d.flipY)));
}

void SdlRenderer::Prepare(const SpriteDraw& d) {
    // The same checks as a drawn picture's, so that exactly the textures a draw makes are made.
    if (d.dst.w <= 0.0f || d.dst.h <= 0.0f || d.color.a <= 0.0f || !d.sprite) return;
    if (d.sprite->GetFormat() == Sprite::Format::Placeholder) return;
    // The texture left in the sprite's cache is the whole effect; the returned pointer is not
    // needed.
    TextureFor(*d.sprite, d.dst.w / std::max(d.source.w, 1e-6f), d.dst.h / std::max(d.source.h, 1e-6f));
}

TTF_Font* SdlRenderer::Font(int pixelSize) {
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end()) return it->second.get();
    TTF_Font* f = TTF_OpenFont(Resources::FontPath().string().c_str(), pixelSize);
    if (!f && !fontMissingReported_) {
        fontMissingReported_ = true;
        LogWarning("Resources: no font at \"" + Resources::FontPath().string() + "\": texts are not drawn");
    }
    // A null is stored too, so a size that failed to open is not tried again. The warning comes
    // once for all sizes together.
    fonts_.emplace(pixelSize, std::unique_ptr<TTF_Font, FontCloser>(f));
    return f;
}

void SdlRenderer::DrawText(const TextDraw& d) {
    if (!keepsOpenings_) return DrawTextNow(d);
    if (!d.text || d.text->empty() || !d.cache || d.color.a <= 0.0f) return;
    running_.Add(d);
    // Text counts as no area, so it never helps an opening reach the size worth keeping.
    Take(d, 0.0f);
}

void SdlRenderer::DrawTextNow(const TextDraw& d) {
    if (!d.text || d.text->empty() || !d.cache || d.color.a <= 0.0f) return;
    const int px = std::clamp(static_cast<int>(std::lround(d.pixelSize)), 1, 512);
    // A wrap width of 0 makes SDL_ttf break only at newlines.
    const int wrap = d.wrap ? std::max(1, static_cast<int>(d.box.w)) : 0;
    TextCache& c = *d.cache;
    // Colour is not compared: the glyphs are rendered white and tinted at each draw, so a fading
    // text keeps its texture. The generation check keeps a texture made by an earlier renderer
    // from being used with this one.
    if (!c.texture || c.renderer != generation_ || c.text != *d.text || c.pixelSize != px || c.wrapWidth != wrap || c.align != d.align) {
        TTF_Font* font = Font(px);
        if (!font) return;
        // The alignment is a setting of the font, which all texts of this size share, so it is set
        // before each rendering.
        TTF_SetFontWrappedAlign(font, d.align == TextAlign::Left ? TTF_WRAPPED_ALIGN_LEFT
                                      : d.align == TextAlign::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                                     : TTF_WRAPPED_ALIGN_RIGHT);
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, d.text->c_str(), SDL_Color{255, 255, 255, 255},
                                                        static_cast<Uint32>(wrap));
        if (!s) return;
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
        c.width = s->w;
        c.height = s->h;
        SDL_FreeSurface(s);
        if (!t) return;
        c.texture = Own(t, generation_);
        c.renderer = generation_;
        c.text = *d.text;
        c.pixelSize = px;
        c.wrapWidth = wrap;
        c.align = d.align;
    }
    SDL_Texture* t = c.texture.get();
    SDL_SetTextureColorMod(t, Channel(d.color.r), Channel(d.color.g), Channel(d.color.b));
    SDL_SetTextureAlphaMod(t, Channel(d.color.a));
    const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
    float x = d.box.x, y = d.box.y;
    // A text 120 wide in a box 200 wide moves 40 to the right; one wider than the box gets a
    // negative shift and hangs over evenly on both sides.
    if (d.align == TextAlign::Center) x += (d.box.w - w) * 0.5f;
    if (d.align == TextAlign::Right) x += d.box.w - w;
    if (d.verticalAlign == TextVerticalAlign::Middle) y += (d.box.h - h) * 0.5f;
    if (d.verticalAlign == TextVerticalAlign::Bottom) y += d.box.h - h;
    // Whole pixel positions keep the glyphs from being smeared between pixels.
    const SDL_FRect dst{std::round(x), std::round(y), w, h};
    if (d.angle == 0.0f) {
        SDL_RenderCopyF(renderer_, t, nullptr, &dst);
        return;
    }
    // The pivot is given from the box's corner, but SDL wants it from the texture's: with the box
    // at 100, the pivot at 50 and the text at 140 it becomes 10.
    const SDL_FPoint pivot{d.box.x + d.pivot.x - dst.x, d.box.y + d.pivot.y - dst.y};
    SDL_RenderCopyExF(renderer_, t, nullptr, &dst, static_cast<double>(d.angle), &pivot, SDL_FLIP_NONE);
}

void SdlRenderer::SetClip(const RectF* clip) {
    if (!keepsOpenings_) return SetClipNow(clip);
    running_.AddClip(clip);
    // The rectangle is copied, so the caller's need not outlive the call even if the command is
    // held.
    Take(Clip{clip != nullptr, clip ? *clip : RectF{}}, 0.0f);
}

void SdlRenderer::SetClipNow(const RectF* clip) {
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const SDL_Rect r{static_cast<int>(std::floor(clip->x)), static_cast<int>(std::floor(clip->y)),
                     std::max(0, static_cast<int>(std::ceil(clip->w))), std::max(0, static_cast<int>(std::ceil(clip->h)))};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderer::EndFrame() {
    // Held commands have to be on the target before it is presented.
    FinishFrame();
    if (presents_) SDL_RenderPresent(renderer_);
}

bool SdlRenderer::SavePng(const std::filesystem::path& file) {
    // Without this the picture could lack the commands still held back.
    FinishFrame();
    const int w = Width(), h = Height();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    // The file is written only if the pixels could be read.
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0 &&
              IMG_SavePNG(s, file.string().c_str()) == 0;
    if (!ok) LogError("Screenshot: cannot write \"" + file.string() + "\": " + SDL_GetError());
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace engine
