#pragma once

#include "platform/runtime/Application.h"

#include <vector>

// The scenes of the game by build index. Add a game scene with one line in SceneTable.cpp.
std::vector<engine::SceneEntry> GameScenes();
