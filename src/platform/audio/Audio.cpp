/*
 * Plays sounds through SDL_mixer while keeping their timing independent of it. Clips are cached by
 * path, take their length from the WAV header and hand their samples to the mixer at the first
 * audible play. A source claims a mixer channel on Play and counts down the clip's length itself
 * on each update. The device flag, the pause, the cache and the channel owners live in one shared
 * state. A sound played before Open is timed but stays silent, even if the device opens while it
 * runs.
 */
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/resources/Resources.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <vector>

namespace engine {
namespace {

constexpr int kChannels = 32;

struct AudioState {
    bool open = false;
    bool paused = false;
    // Serial of the last sound started on each channel. The mixer reuses channels, so a source
    // compares this with its own serial before halting one.
    std::vector<unsigned> channelSerial = std::vector<unsigned>(kChannels, 0);
    unsigned nextSerial = 1;
    std::map<std::string, AudioClipPtr, std::less<>> clips;
    std::set<std::string, std::less<>> reported;
};

// Built on first use, so static initialisers in other files can reach it in any order.
AudioState& S() {
    static AudioState s;
    return s;
}

// Only the pause is reset; the open device and the cached clips carry over.
const bool registered = StaticState::OnReset([] { S().paused = false; });

// Little-endian: bytes 44 AC 00 00 (hex) give 0xAC44 = 44100. The top byte is widened before its
// shift so that it cannot run into an int's sign bit.
std::uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24); }

}  // namespace

// ---- AudioSystem

bool AudioSystem::Open() {
    (void)registered;
    AudioState& s = S();
    if (s.open) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // A short buffer: quick to react, and quick to close at exit.
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 512) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    s.open = true;
    if (s.paused) Mix_Pause(-1);
    return true;
}

void AudioSystem::Close() {
    AudioState& s = S();
    if (!s.open) return;
    Mix_HaltChannel(-1);
    for (auto& [name, clip] : s.clips) (void)clip;  // chunks are freed by the clips below
    // Must come before Mix_CloseAudio and while `open` is still true, because a clip's destructor
    // frees its chunk only with the device open.
    s.clips.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.open = false;
}

bool AudioSystem::IsOpen() { return S().open; }
bool AudioSystem::Paused() { return S().paused; }

void AudioSystem::SetPaused(bool paused) {
    S().paused = paused;
    if (!S().open) return;
    if (paused) Mix_Pause(-1);
    else Mix_Resume(-1);
}

// ---- AudioClip

AudioClip::AudioClip(std::string name, std::filesystem::path file, double seconds)
    : name_(std::move(name)), file_(std::move(file)), seconds_(seconds) {}

AudioClip::~AudioClip() {
    if (chunk_ && S().open) Mix_FreeChunk(chunk_);
}

// Walks the RIFF chunks until "data" and divides its size by the byte rate from "fmt ": 88200
// bytes at 44100 bytes per second last 2 seconds. A data chunk met before any format chunk gives
// 0.
double AudioClip::WavSeconds(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[12];
    if (!in.read(reinterpret_cast<char*>(h), 12) || std::string(reinterpret_cast<char*>(h), 4) != "RIFF" ||
        std::string(reinterpret_cast<char*>(h + 8), 4) != "WAVE")
        return 0.0;
    std::uint32_t byteRate = 0;
    unsigned char c[8];
    while (in.read(reinterpret_cast<char*>(c), 8)) {
        const std::string id(reinterpret_cast<char*>(c), 4);
        const std::uint32_t size = U32(c + 4);
        if (id == "fmt ") {
            std::vector<unsigned char> f(size);
            if (!in.read(reinterpret_cast<char*>(f.data()), size) || size < 16) return 0.0;
            // The byte rate sits at offset 8, after the format and channel count (2 bytes each)
            // and the sample rate (4).
            byteRate = U32(f.data() + 8);
        } else if (id == "data") {
            return byteRate ? static_cast<double>(size) / byteRate : 0.0;
        } else {
            // RIFF chunks are padded to an even length, so a chunk of 5 bytes is skipped as 6.
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return 0.0;
}

AudioClipPtr AudioClip::Load(std::string_view path) {
    AudioState& s = S();
    std::string p(path);
    if (auto it = s.clips.find(p); it != s.clips.end()) return it->second;
    const auto file = Resources::FindFile(p, {".wav"});
    if (file.empty()) {
        // Only the warning is remembered, not the miss: a later Load of the same path searches for
        // the file again.
        if (s.reported.insert(p).second)
            LogWarning("Resources: no sound \"" + p + "\" (no " + p + ".wav under " + Resources::Root().string() + ")");
        return nullptr;
    }
    const auto slash = p.find_last_of('/');
    auto clip = std::make_shared<AudioClip>(slash == std::string::npos ? p : p.substr(slash + 1), file, WavSeconds(file));
    s.clips.emplace(p, clip);
    return clip;
}

void AudioClip::ClearCache() {
    S().clips.clear();
    S().reported.clear();
}

Mix_Chunk* AudioClip::Chunk() {
    // A closed device returns none without setting failed_, so the samples can still be loaded
    // after a later Open.
    if (chunk_ || failed_ || !S().open) return chunk_;
    chunk_ = Mix_LoadWAV(file_.string().c_str());
    if (!chunk_) {
        // Remembered so that a broken file is tried and reported once per clip, not at every Play.
        failed_ = true;
        LogWarning("Resources: cannot read sound \"" + file_.string() + "\": " + Mix_GetError());
    }
    return chunk_;
}

// ---- AudioSource

AudioSource& AudioSource::AddChild(SceneObject& parent, const std::string& name, std::string_view clipPath) {
    auto* s = parent.CreateChild(name).AddComponent<AudioSource>();
    s->clip = AudioClip::Load(clipPath);
    return *s;
}

// Copies the settings only. The channel, serial and remaining time start fresh, so the copy is
// silent and cannot halt the original's sound.
AudioSource::AudioSource(const AudioSource& o)
    : Cloneable<AudioSource>(o), clip(o.clip), volume(o.volume), loop(o.loop), playOnStart(o.playOnStart) {}

AudioSource::~AudioSource() { Halt(); }

void AudioSource::Halt() {
    AudioState& s = S();
    // If the sound has ended and the channel was given to another source, the serials differ and
    // that source's sound is left alone.
    if (channel_ >= 0 && s.open && s.channelSerial[static_cast<std::size_t>(channel_)] == serial_) Mix_HaltChannel(channel_);
    channel_ = -1;
}

void AudioSource::Play() {
    Halt();
    remaining_ = 0.0;
    if (!clip) return;
    // Set before the device checks so that IsPlaying also works without sound. 1e300 is too large
    // for frame times to change, so a loop never runs out; the 1 ms floor lets a clip of length 0
    // still count as playing until an update.
    remaining_ = loop ? 1e300 : std::max(clip->Length(), 1e-3);
    AudioState& s = S();
    if (!s.open) return;
    Mix_Chunk* chunk = clip->Chunk();
    if (!chunk) return;
    const int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0 || ch >= kChannels) return;
    // Volume is applied here only, so a change during playback is heard at the next Play. 0.5
    // becomes 64 of the mixer's 128.
    Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    // A sound started during the pause waits on its channel until SetPaused(false) resumes them
    // all.
    if (s.paused) Mix_Pause(ch);
    channel_ = ch;
    serial_ = s.nextSerial++;
    s.channelSerial[static_cast<std::size_t>(ch)] = serial_;
}

void AudioSource::Stop() {
    Halt();
    remaining_ = 0.0;
}

void AudioSource::OnStart() {
    if (playOnStart) Play();
}

void AudioSource::OnUpdate() {
    if (remaining_ <= 0.0 || S().paused) return;
    remaining_ -= Time::UnscaledDeltaTime();
    if (remaining_ <= 0.0) {
        remaining_ = 0.0;
        // The channel is let go, not halted, so any tail still in the mixer can play out.
        channel_ = -1;
    }
}

}  // namespace engine
