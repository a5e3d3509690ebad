/*
 * Builds the turtle as a stack of child sprites, where the draw order decides what covers what.
 * Build adds the tinted body parts from back to front, then the cheeks, eyes and mouth, and last
 * the wear slots, which start without a picture. They all go through AddPart, which turns art
 * pixels into the parent's units.
 */
#include "home/TurtleFigure.h"

#include "pet/OutfitPalette.h"

#include "platform/core/SceneObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/resources/Resources.h"

#include <array>

using namespace engine;

namespace {

SpritePtr Art(const std::string& path) { return Resources::LoadSpriteOrPlaceholder(path); }

struct Slot {
    const char* name;
    Vector2 offset;
    // Divided by 128 to get the slot's scale: the hat's 282 gives about 2.2.
    float drawn;  // pixels across at the turtle's size; wear art is 128 wide
    int order;
};

// In front of everything, scarf first, hat last; empty until the wardrobe fills them.
constexpr std::array<Slot, 5> kSlots = {{{"scarf", {0, 70}, 269, 11},
                                          {"shield", {-192, 102}, 205, 12},
                                          {"teddy", {154, 160}, 192, 13},
                                          {"glasses", {0, -133}, 344, 14},
                                          {"hat", {0, -250}, 282, 15}}};

}  // namespace

SceneObject& TurtleFigure::AddPart(SceneObject& parent, const std::string& name, SpritePtr sprite, int order,
                                   Vector2 offsetPx, float scale) {
    SceneObject& o = parent.CreateChild(name);
    // The sign of y flips because art counts downwards. The eyes' offset {0, -136} becomes (0,
    // 1.36), above the turtle's centre.
    o.transform.SetLocalPosition({offsetPx.x / 100.0f, -offsetPx.y / 100.0f, 0});
    o.transform.SetLocalScale({scale, scale, 1});
    o.AddComponent<SpriteRenderer>(std::move(sprite), order);
    return o;
}

TurtleFigure TurtleFigure::Build(SceneObject& turtle, const std::vector<Color>& palette) {
    TurtleFigure figure;
    auto tinted = [&](const char* name, int order) {
        SceneObject& o = AddPart(turtle, name, Art(std::string("Turtle/") + name), order);
        // A negative index turns into a huge unsigned number, so the one size check below rejects
        // it as well as an index past the palette. The part then keeps its renderer's own colour.
        const auto colour = static_cast<std::size_t>(pet::OutfitPalette::UnpaintedIndex(name));
        if (colour < palette.size()) o.GetComponent<SpriteRenderer>()->color = palette[colour];
        figure.parts.push_back(&o);
    };
    tinted("tail", 1);
    tinted("legs", 2);
    tinted("shell", 3);
    tinted("body", 4);
    tinted("head", 5);
    AddPart(turtle, "cheeks", Art("Turtle/cheeks"), 6);
    // The eyes and mouth are returned as plain pointers to children of the turtle, so they must
    // not be used once it is gone.
    figure.eyes = &AddPart(turtle, "Eyes", Art("Turtle/Eyes/normal"), 8, {0, -136});
    figure.mouth = &AddPart(turtle, "Mouth", Art("Turtle/Mouth/normal"), 10, {0, -39});
    for (const Slot& slot : kSlots)
        figure.parts.push_back(&AddPart(turtle, slot.name, nullptr, slot.order, slot.offset, slot.drawn / 128.0f));
    return figure;
}
