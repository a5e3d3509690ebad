#pragma once

#include "minigames/tiles/TileContent.h"

#include <vector>

namespace Project {

// The two faces the board deals out. Only the first entry of each list is dealt; the lists leave
// room for more looks without changing the data's shape.
struct TileContentSO {
    std::vector<TileContent> tileAngry;
    std::vector<TileContent> tileHappy;
};

}  // namespace Project
