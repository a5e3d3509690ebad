#pragma once

#include "minigames/runs/MinigamesManager.h"

// The same run manager under its other name. A scene may carry either; none of ours carries this one.
class Manager : public MinigamesManager {};
