#pragma once

namespace engine {
class Engine;
}

// How a headless run of the game meets the cloud's answers. By default the game's clock stops
// while one is owed (engine::HeadlessPace), so an input file's times are game time whatever the
// server's speed. "--realtime" instead keeps pace with the wall clock (60 frames a second) with
// no waits, so the answers arrive when a player at a desk would see them.
void InstallWallClockPaceOption();
void StartWallClockPace(engine::Engine& engine);
