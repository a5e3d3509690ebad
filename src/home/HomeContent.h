#pragma once

#include "home/HomeScene.h"
#include "platform/core/Color.h"

#include <string>
#include <vector>

namespace engine {
class Engine;
}

// The home scene beyond its first screen: the five rooms and their arrows, the turtle with its
// face, outfit and stains, the draggable care item, the menu with its lists, the stat pop-ups,
// the wake-up and wardrobe buttons. BuildHomeScene calls it last, once installed.
void BuildHomeContent(engine::Engine& engine, const HomeFirstScreen& screen);

// Plugs the content builder into BuildHomeScene and the wear draw into the level-up. Call once
// at start-up, before the first scene loads.
void InstallHomeContent();

// The minigames in the games list's order; position i is build index i + 2.
const std::vector<std::string>& HomeGameNames();

std::vector<engine::Color> RoomPalette();
