/*
 * Plays the game's sounds through SDL_mixer while each source keeps its own time. Play sets a
 * countdown from the clip's length and OnUpdate runs it down whether or not a channel is sounding,
 * so a missing device changes what is heard but not when IsPlaying ends. Device, clips and sources
 * share one AudioState: a source started while the device is closed waits there until Open starts
 * it. Samples are read through Chunk when a channel is started, while the length comes from the
 * file header at load.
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
#include <utility>
#include <vector>

namespace engine {
namespace {

constexpr int kChannels = 32;

// The mixer's calls the game makes. On the desktop SDL_mixer and its decoders (some sixty shared
// libraries with their own) are loaded when the device opens, after the first frame is on
// screen, not with the program: the package names it as a dependency by hand. The web build
// links the mixer into the page.
struct Mixer {
    int (*openAudio)(int, Uint16, int, int) = nullptr;
    int (*allocateChannels)(int) = nullptr;
    void (*pause)(int) = nullptr;
    void (*resume)(int) = nullptr;
    int (*haltChannel)(int) = nullptr;
    void (*closeAudio)() = nullptr;
    void (*freeChunk)(Mix_Chunk*) = nullptr;
    Mix_Chunk* (*loadWav)(const char*) = nullptr;
    int (*playChannel)(int, Mix_Chunk*, int) = nullptr;
    int (*volume)(int, int) = nullptr;
};

#ifdef __EMSCRIPTEN__
const Mixer* LoadMixer() {
    // The entries must follow the field order of Mixer. The two lambdas work even where
    // SDL_mixer's header defines those names as macros, which have no address to take.
    static const Mixer mixer{
        &Mix_OpenAudio, &Mix_AllocateChannels, &Mix_Pause, &Mix_Resume, &Mix_HaltChannel, &Mix_CloseAudio,
        &Mix_FreeChunk, [](const char* file) { return Mix_LoadWAV(file); },
        [](int channel, Mix_Chunk* chunk, int loops) { return Mix_PlayChannel(channel, chunk, loops); }, &Mix_Volume};
    return &mixer;
}
#else
template <typename F>
bool Bind(void* lib, F& f, const char* name) {
    f = reinterpret_cast<F>(SDL_LoadFunction(lib, name));
    return f != nullptr;
}

// Loaded once and kept: its chunks and its thread outlive any one opening of the device. Null
// when the library is missing, which leaves the game silent.
const Mixer* LoadMixer() {
    static Mixer mixer;
    // One missing function makes the whole load fail, so a partly filled table is not handed out.
    // The result is kept, so a failed load is not tried again.
    static const bool loaded = [] {
        void* lib = SDL_LoadObject("libSDL2_mixer-2.0.so.0");
        return lib && Bind(lib, mixer.openAudio, "Mix_OpenAudio") &&
               Bind(lib, mixer.allocateChannels, "Mix_AllocateChannels") && Bind(lib, mixer.pause, "Mix_Pause") &&
               Bind(lib, mixer.resume, "Mix_Resume") && Bind(lib, mixer.haltChannel, "Mix_HaltChannel") &&
               Bind(lib, mixer.closeAudio, "Mix_CloseAudio") && Bind(lib, mixer.freeChunk, "Mix_FreeChunk") &&
               Bind(lib, mixer.loadWav, "Mix_LoadWAV") && Bind(lib, mixer.playChannel, "Mix_PlayChannel") &&
               Bind(lib, mixer.volume, "Mix_Volume");
    }();
    return loaded ? &mixer : nullptr;
}
#endif

struct AudioState {
    const Mixer* mix = nullptr;  // set while the device is open
    bool open = false;
    bool paused = false;
    // The serial of the last source started on each channel. The mixer reuses finished channels,
    // so a channel number alone does not prove that a source still owns it.
    std::vector<unsigned> channelSerial = std::vector<unsigned>(kChannels, 0);
    unsigned nextSerial = 1;
    std::map<std::string, AudioClipPtr, std::less<>> clips;
    // Paths already logged as missing, so that repeated loads do not repeat the warning.
    std::set<std::string, std::less<>> reported;
    // Sources told to play while the device was closed: the device opens after the first frame,
    // and the music that frame asked for starts then.
    std::vector<AudioSource*> waiting;
};

AudioState& S() {
    static AudioState s;
    return s;
}

// A reset lifts the pause only; the open device and the cached clips stay.
const bool registered = StaticState::OnReset([] { S().paused = false; });

// Reads a little-endian number: bytes 10 B1 02 00 give 0x0002B110 = 176400. The last byte is
// widened before its shift because a value of 128 or more would not fit a signed int.
std::uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24); }

}  // namespace

// ---- AudioSystem

bool AudioSystem::Open() {
    (void)registered;
    AudioState& s = S();
    if (s.open) return true;
    const Mixer* mix = LoadMixer();
    if (!mix) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // A short buffer: quick to react, and quick to close at exit.
    if (mix->openAudio(44100, AUDIO_S16SYS, 2, 512) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    mix->allocateChannels(kChannels);
    // Both fields must be set before the waiting sources start, since StartChannel calls through
    // mix and Chunk loads nothing while open is false.
    s.mix = mix;
    s.open = true;
    if (s.paused) mix->pause(-1);
    // The list is emptied before the loop, so starting a source cannot disturb the iteration.
    for (AudioSource* source : std::exchange(s.waiting, {})) source->StartChannel();
    return true;
}

void AudioSystem::Close() {
    AudioState& s = S();
    if (!s.open) return;
    s.mix->haltChannel(-1);
    s.clips.clear();  // frees the chunks while the mixer is still open
    s.mix->closeAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.open = false;
    s.mix = nullptr;
}

bool AudioSystem::IsOpen() { return S().open; }
bool AudioSystem::Paused() { return S().paused; }

void AudioSystem::SetPaused(bool paused) {
    // Remembered even while the device is closed; Open and StartChannel apply it later.
    S().paused = paused;
    if (!S().open) return;
    if (paused) S().mix->pause(-1);
    else S().mix->resume(-1);
}

// ---- AudioClip

AudioClip::AudioClip(std::string name, std::filesystem::path file, double seconds)
    : name_(std::move(name)), file_(std::move(file)), seconds_(seconds) {}

AudioClip::~AudioClip() {
    if (chunk_ && S().open) S().mix->freeChunk(chunk_);
}

double AudioClip::WavSeconds(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[12];
    if (!in.read(reinterpret_cast<char*>(h), 12) || std::string(reinterpret_cast<char*>(h), 4) != "RIFF" ||
        std::string(reinterpret_cast<char*>(h + 8), 4) != "WAVE")
        return 0.0;
    std::uint32_t byteRate = 0;
    unsigned char c[8];
    // Walks the chunks, each an id and a size followed by its data. The format chunk has to come
    // before the samples, or the byte rate is still 0 and so is the result.
    while (in.read(reinterpret_cast<char*>(c), 8)) {
        const std::string id(reinterpret_cast<char*>(c), 4);
        const std::uint32_t size = U32(c + 4);
        if (id == "fmt ") {
            std::vector<unsigned char> f(size);
            if (!in.read(reinterpret_cast<char*>(f.data()), size) || size < 16) return 0.0;
            byteRate = U32(f.data() + 8);
        } else if (id == "data") {
            // For 16-bit stereo at 44100 Hz the byte rate is 176400, so 352800 bytes of samples
            // last 2 seconds.
            return byteRate ? static_cast<double>(size) / byteRate : 0.0;
        } else {
            // RIFF chunks are padded to an even length: a size of 5 skips 6 bytes.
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
        if (s.reported.insert(p).second)
            LogWarning("Resources: no sound \"" + p + "\" (no " + p + ".wav under " + Resources::Root().string() + ")");
        return nullptr;
    }
    const auto slash = p.find_last_of('/');
    // The cache key is the full path but the name is its last part: "Sounds/coin" is named "coin".
    auto clip = std::make_shared<AudioClip>(slash == std::string::npos ? p : p.substr(slash + 1), file, WavSeconds(file));
    s.clips.emplace(p, clip);
    return clip;
}

void AudioClip::ClearCache() {
    // Clips that a source still holds live on through their shared pointer; only the cache lets go
    // of them.
    S().clips.clear();
    S().reported.clear();
}

Mix_Chunk* AudioClip::Chunk() {
    // A closed device does not count as a failure, so the samples can still load once it opens. A
    // file that could not be read is not tried again.
    if (chunk_ || failed_ || !S().open) return chunk_;
    chunk_ = S().mix->loadWav(file_.string().c_str());
    if (!chunk_) {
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

// Only the settings are copied. If the copy took over the channel and serial as well, destroying
// it would silence the original.
AudioSource::AudioSource(const AudioSource& o)
    : Cloneable<AudioSource>(o), clip(o.clip), volume(o.volume), loop(o.loop), playOnStart(o.playOnStart) {}

AudioSource::~AudioSource() { Halt(); }

void AudioSource::Halt() {
    AudioState& s = S();
    // If A played on channel 3 with serial 7 and B has since taken it with serial 8, halting A
    // leaves B's sound alone.
    if (channel_ >= 0 && s.open && s.channelSerial[static_cast<std::size_t>(channel_)] == serial_) s.mix->haltChannel(channel_);
    channel_ = -1;
    // Also run from the destructor, so Open does not find a pointer to a destroyed source.
    std::erase(s.waiting, this);
}

void AudioSource::Play() {
    Halt();
    remaining_ = 0.0;
    if (!clip) return;
    // Frame times are far too small to change 1e300, so a loop keeps playing until stopped. The 1
    // ms minimum lets a clip of unknown length count as playing until an update ends it.
    remaining_ = loop ? 1e300 : std::max(clip->Length(), 1e-3);
    AudioState& s = S();
    if (!s.open) {
        s.waiting.push_back(this);
        return;
    }
    StartChannel();
}

void AudioSource::StartChannel() {
    AudioState& s = S();
    if (!clip || remaining_ <= 0.0) return;
    Mix_Chunk* chunk = clip->Chunk();
    if (!chunk) return;
    // Channel -1 asks for any free one. When none is free the source stays silent, but its
    // countdown still runs.
    const int ch = s.mix->playChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0 || ch >= kChannels) return;
    // The volume is applied here only, so a later change is heard from the next start. A volume of
    // 0.5 becomes 64 of the mixer's 128.
    s.mix->volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    // The global pause reached only the channels playing at that time, so a new one has to be
    // paused by itself.
    if (s.paused) s.mix->pause(ch);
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
    // The countdown stands still during the pause, in step with the mixer's paused channels.
    if (remaining_ <= 0.0 || S().paused) return;
    remaining_ -= Time::UnscaledDeltaTime();
    if (remaining_ <= 0.0) {
        remaining_ = 0.0;
        // The channel is given up without being halted, so the mixer can play out any last
        // samples.
        channel_ = -1;
        // A sound whose time ran out before the device opened is dropped instead of being played
        // late.
        std::erase(S().waiting, this);
    }
}

}  // namespace engine
