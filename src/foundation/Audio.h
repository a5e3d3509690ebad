#pragma once

#include "foundation/StaticInstance.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Ref.h"

namespace foundation {

// The scene's short sounds. The button-spawn sound has a source of its own, so a list filling
// with buttons neither cuts itself off nor is cut off by a click.
class Audio : public StaticInstance<Audio> {
public:
    engine::AudioClipPtr clickSound;
    engine::AudioClipPtr buttonSpawnSound;
    engine::Ref<engine::AudioSource> speaker;      // reserved for the button-spawn sound
    engine::Ref<engine::AudioSource> audioSource;  // the object's own source, taken at creation

    void OnCreate() override;

    // Clips are told apart by name: anything named like the spawn sound goes to `speaker`, and
    // is skipped while the previous one still plays; everything else restarts the general source.
    void PlaySound(const engine::AudioClipPtr& clipToPlay);
    // Called every scrubbing frame: plays the clip back to back without restarting it.
    void PlayRepeating(const engine::AudioClipPtr& clipToPlay);
};

}  // namespace foundation
