#pragma once

namespace engine {

// The audio device and the game's global pause. Opening is optional: without a device (no sound
// card, the dummy driver, headless runs) every source still plays in time, silently.
class AudioSystem {
public:
    // Tries to open the mixer; false (silently) when there is no device.
    static bool Open();
    static void Close();
    static bool IsOpen();

    // Silences every source; lifting it resumes them. Lasts across scene loads; every launch
    // starts unpaused.
    static bool Paused();
    static void SetPaused(bool paused);
};

}  // namespace engine
