#pragma once

#include "foundation/SaveKeys.h"

// The scene data that the game's save keys are made of, gathered for the save's rescue: the
// catalogue's categories, the turtle's body parts and every minigame's board name.
foundation::SaveKeys::KeyNames GameKeyNames();
