#pragma once

#include "minigames/runs/MinigamesManager.h"

// The same run manager under its other name; some scenes carry this one.
class Manager : public MinigamesManager {};
