/*
 * Checks how Audio divides sounds between two sources: the spawn sound goes to the speaker child,
 * other clips to the source on its own object. Time moves only through engine frames, so clip
 * lengths and frame steps decide exactly what should still be playing. The fixture builds the
 * object afresh for each test and resets static state before and after, because the Audio instance
 * and the pause switch are reached statically.
 */
#include "foundation/Audio.h"
#include "foundation/Settings.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/StaticState.h"

#include <gtest/gtest.h>

#include <memory>

using namespace engine;
using foundation::Audio;

namespace {

AudioClipPtr Clip(const char* name, double seconds) { return std::make_shared<AudioClip>(name, "", seconds); }

// The scene's Audio object: its own source, and a speaker child for the spawn sound.
struct AudioTest : ::testing::Test {
    AudioTest() {
        StaticState::ResetAll();
        SceneObject& o = engine.CreateObject("Audio");
        general = o.AddComponent<AudioSource>();
        audio = o.AddComponent<Audio>();
        audio->clickSound = Clip("click", 0.2);
        audio->buttonSpawnSound = spawn;
        speaker = o.CreateChild("Speaker").AddComponent<AudioSource>();
        audio->speaker = speaker;
        // The fields are filled in before this first frame, so the components' start-up finds them
        // set.
        engine.Frame(0.01);
    }
    ~AudioTest() override {
        // The pause outlives the engine; a test that stopped while muted would otherwise leave
        // later tests with sounds that never end.
        AudioSystem::SetPaused(false);
        StaticState::ResetAll();
    }
    Engine engine;
    AudioClipPtr spawn = Clip("buttonSpawnSound", 0.5);
    AudioSource* general = nullptr;
    AudioSource* speaker = nullptr;
    Audio* audio = nullptr;
};

TEST_F(AudioTest, TakesItsOwnSourceAndRegisters) {
    EXPECT_EQ(audio->audioSource.Get(), general);
    EXPECT_EQ(Audio::Instance(), audio);
}

TEST_F(AudioTest, SpawnSoundsGoToTheSpeakerAndSkipWhileItPlays) {
    audio->PlaySound(spawn);
    EXPECT_TRUE(speaker->IsPlaying());
    EXPECT_FALSE(general->IsPlaying());
    engine.RunFrames(3, 0.1);  // 0.3 s into a 0.5 s clip
    audio->PlaySound(spawn);   // skipped: a restart would run on to 0.8 s
    // Now at 0.6 s: past the clip's own end at 0.5 s, but short of the 0.8 s a restart would have
    // reached.
    engine.RunFrames(3, 0.1);
    EXPECT_FALSE(speaker->IsPlaying());
    audio->PlaySound(spawn);
    EXPECT_TRUE(speaker->IsPlaying());
}

TEST_F(AudioTest, RoutingGoesByTheClipsName) {
    AudioClipPtr lookalike = Clip("buttonSpawnSound", 0.5);  // another file with the same name
    audio->PlaySound(lookalike);
    EXPECT_EQ(speaker->clip, lookalike);
    EXPECT_FALSE(general->IsPlaying());
}

TEST_F(AudioTest, AClickDuringAListFillKeepsTheSpawnSoundPlaying) {
    audio->PlaySound(spawn);
    // The click has another name, so it goes to the general source and leaves the speaker's clip
    // alone.
    audio->PlaySound(audio->clickSound);
    EXPECT_EQ(general->clip, audio->clickSound);
    EXPECT_TRUE(general->IsPlaying());
    EXPECT_TRUE(speaker->IsPlaying());
}

TEST_F(AudioTest, AnEatingSoundCutsOffTheCleaningLoop) {
    AudioClipPtr scrub = Clip("scrub", 1.0);
    AudioClipPtr eat = Clip("crunch", 0.3);
    audio->PlayRepeating(scrub);
    engine.Frame(0.1);
    audio->PlaySound(eat);
    EXPECT_EQ(general->clip, eat);
    // 0.4 s is enough to end the 0.3 s crunch, while the scrub would have had 0.9 s left.
    engine.RunFrames(4, 0.1);
    EXPECT_FALSE(general->IsPlaying());  // the eating sound's 0.3 s, not what was left of the scrub
}

TEST_F(AudioTest, PlayRepeatingRunsBackToBackWithoutRestarting) {
    AudioClipPtr scrub = Clip("scrub", 0.3);
    AudioClipPtr other = Clip("lather", 0.3);
    audio->PlayRepeating(scrub);
    engine.Frame(0.1);
    audio->PlayRepeating(other);  // still playing: nothing changes
    EXPECT_EQ(general->clip, scrub);
    // 0.4 s in all, so the 0.3 s scrub has run out. It does not loop by itself: the sound goes on
    // only because the caller asks again, and the next request may bring a different clip.
    engine.RunFrames(3, 0.1);
    EXPECT_FALSE(general->IsPlaying());
    audio->PlayRepeating(other);
    EXPECT_EQ(general->clip, other);
    EXPECT_TRUE(general->IsPlaying());
}

TEST_F(AudioTest, MutingTwiceRestoresSoundAndTheClipsWait) {
    foundation::Settings& settings = *engine.CreateObject("Settings").AddComponent<foundation::Settings>();
    audio->PlaySound(audio->clickSound);
    settings.ToggleMute();
    EXPECT_TRUE(AudioSystem::Paused());
    // 0.5 s would be more than enough to finish the 0.2 s click if its time ran on while muted.
    engine.RunFrames(5, 0.1);
    EXPECT_TRUE(general->IsPlaying());  // stands still while muted
    settings.ToggleMute();
    EXPECT_FALSE(AudioSystem::Paused());
    // After unmuting, the click uses up its 0.2 s within these 0.3 s, so it was held and not lost.
    engine.RunFrames(3, 0.1);
    EXPECT_FALSE(general->IsPlaying());
}

}  // namespace
