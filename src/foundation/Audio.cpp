/*
 * Splits short sounds between two sources by clip name, with PlaySound and PlayRepeating sharing
 * the general one that OnCreate looks up.
 */
#include "foundation/Audio.h"

#include "platform/core/SceneObject.h"

namespace foundation {

void Audio::OnCreate() {
    StaticInstance::OnCreate();
    audioSource = Object().GetComponent<engine::AudioSource>();
}

void Audio::PlaySound(const engine::AudioClipPtr& clipToPlay) {
    if (!clipToPlay) return;
    // With no buttonSpawnSound set, every clip takes the general route.
    const bool spawnSound = buttonSpawnSound && clipToPlay->Name() == buttonSpawnSound->Name();
    if (!spawnSound) {
        if (engine::AudioSource* general = audioSource.Get()) {
            general->clip = clipToPlay;
            general->Play();
        }
        return;
    }
    engine::AudioSource* own = speaker.Get();
    if (!own || own->IsPlaying()) return;
    own->clip = clipToPlay;
    own->Play();
}

void Audio::PlayRepeating(const engine::AudioClipPtr& clipToPlay) {
    engine::AudioSource* general = audioSource.Get();
    // The source is shared, so a click still sounding also holds the repeat back until it ends.
    if (!general || !clipToPlay || general->IsPlaying()) return;
    general->clip = clipToPlay;
    general->Play();
}

}  // namespace foundation
