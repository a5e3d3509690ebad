#pragma once

#include "home/HomeScene.h"
#include "platform/core/Color.h"
#include "platform/runtime/Application.h"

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

// Stand-ins for scenes that are not built yet: a title and a button home.
void BuildWardrobePlaceholder(engine::Engine& engine);
void BuildMinigamePlaceholder(engine::Engine& engine, int buildIndex);

// The minigames in the games list's order; position i is build index i + 2.
const std::vector<std::string>& HomeGameNames();

std::vector<engine::Color> RoomPalette();

// Build indices 1 to 7 as placeholders (the wardrobe and the six minigames), for programs that
// run the home scene before those scenes exist.
std::vector<engine::SceneEntry> HomePlaceholderScenes();
