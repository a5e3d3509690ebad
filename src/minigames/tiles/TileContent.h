#pragma once

#include "platform/resources/Sprite.h"

namespace Project {

// What one face tile shows and whether tapping it is the right answer.
struct TileContent {
    engine::SpritePtr sprite;
    bool isAngry = false;
};

}  // namespace Project
