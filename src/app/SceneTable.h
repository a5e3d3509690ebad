#pragma once

#include "platform/runtime/Application.h"

#include <vector>

// The scenes of the game by build index. Add a game scene with one line in SceneTable.cpp.
std::vector<engine::SceneEntry> GameScenes();
// The build indices of the six minigames, each of whose runs is recorded.
bool IsMinigameScene(int buildIndex);
