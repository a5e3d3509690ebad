#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

#include <string>
#include <string_view>

namespace engine {

class SceneObject;

// Plays one clip at a time. Play starts the clip from its beginning, cutting off whatever this
// source was playing. IsPlaying follows the clip's length in real time (standing still during
// the global pause), with or without an audio device, so game logic that waits for a sound to
// end behaves the same everywhere.
class AudioSource : public Cloneable<AudioSource> {
public:
    AudioClipPtr clip;
    float volume = 1.0f;
    bool loop = false;
    bool playOnStart = false;

    AudioSource() = default;
    AudioSource(const AudioSource& o);
    ~AudioSource() override;

    // A child of `parent` named `name` that plays the clip at `clipPath` (as AudioClip::Load
    // takes it): how a scene gives each of its sounds a speaker of its own.
    static AudioSource& AddChild(SceneObject& parent, const std::string& name, std::string_view clipPath);

    void Play();
    void Stop();
    bool IsPlaying() const { return remaining_ > 0.0; }

    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override { Stop(); }

private:
    friend class AudioSystem;
    void Halt();
    // Puts the clip on a channel of the open device, from its beginning.
    void StartChannel();
    int channel_ = -1;
    unsigned serial_ = 0;
    double remaining_ = 0.0;
};

}  // namespace engine
