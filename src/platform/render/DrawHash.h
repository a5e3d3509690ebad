/*
 * Folds a frame's clear, sprite, text and clip draws into one 64-bit number. Each kind of draw
 * first mixes in a tag of its own, then its values, and all of them end in the integer Mix, which
 * works on the one running state, so the order of draws counts. Value can be read at any point and
 * covers what was added until then.
 */
#pragma once

#include "platform/render/Renderer.h"

#include <cstdint>
#include <cstring>

namespace engine {

// A frame's draws taken down as one number, draw by draw: equal numbers mean the same pictures
// at the same places in the same order.
class DrawHash {
public:
    std::uint64_t Value() const { return hash_; }

    void AddClear(Color clear) {
        Mix(std::uint64_t{1});
        Mix(clear);
    }
    void Add(const SpriteDraw& d) {
        Mix(std::uint64_t{2});
        // Sprites count by address, so pixels re-made behind the same sprite have to be mixed in
        // by the caller.
        Mix(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(d.sprite)));
        Mix(d.dst);
        Mix(d.angle);
        Mix(d.pivot);
        Mix(static_cast<std::uint64_t>(d.flipX) | (static_cast<std::uint64_t>(d.flipY) << 1));
        Mix(d.color);
        Mix(d.source);
    }
    void Add(const TextDraw& d) {
        Mix(std::uint64_t{3});
        if (d.text)
            for (char c : *d.text) Mix(static_cast<std::uint64_t>(static_cast<unsigned char>(c)));
        Mix(d.pixelSize);
        Mix(d.color);
        // Each value gets bits of its own: Center, Middle and wrap give 1 | 16 | 256 = 273.
        Mix(static_cast<std::uint64_t>(d.align) | (static_cast<std::uint64_t>(d.verticalAlign) << 4) |
            (static_cast<std::uint64_t>(d.wrap) << 8));
        Mix(d.box);
        Mix(d.angle);
        Mix(d.pivot);
    }
    void AddClip(const RectF* clip) {
        Mix(std::uint64_t{4});
        if (clip) Mix(*clip);
    }
    void Mix(std::uint64_t v) {
        hash_ ^= v;
        hash_ *= 0x100000001b3ull;
        hash_ ^= hash_ >> 29;
    }

private:
    void Mix(float f) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        Mix(static_cast<std::uint64_t>(bits));
    }
    void Mix(Color c) {
        Mix(c.r);
        Mix(c.g);
        Mix(c.b);
        Mix(c.a);
    }
    void Mix(Vector2 v) {
        Mix(v.x);
        Mix(v.y);
    }
    void Mix(const RectF& r) {
        Mix(r.x);
        Mix(r.y);
        Mix(r.w);
        Mix(r.h);
    }

    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace engine
