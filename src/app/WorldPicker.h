#pragma once

namespace engine {
class Engine;
}

// Lets the pointer press world objects: the object under a point is the one whose enabled
// collider contains it (the latest made, when several do).
void InstallWorldPicker(engine::Engine& engine);
