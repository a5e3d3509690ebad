#pragma once

namespace engine {
class Engine;
}

// "--realtime": a headless run keeps pace with the wall clock (60 frames a second) instead of
// simulating as fast as it can, so the cloud's real answers arrive when a player would see them.
// Input files that wait for a server then mean the same in a test as at a desk.
void InstallWallClockPaceOption();
void StartWallClockPace(engine::Engine& engine);
