#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct Mix_Chunk;

namespace engine {

// A sound loaded by resource path ("Sounds/coin"). Its name is the last part of the path and
// compares as text. The samples are read by the mixer the first time the clip plays; without an
// audio device they are never read, yet the clip still knows how long it lasts.
class AudioClip {
public:
    AudioClip(std::string name, std::filesystem::path file, double seconds);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // The clip at that path (cached), or none: a missing clip writes one log line.
    static std::shared_ptr<AudioClip> Load(std::string_view path);

    const std::string& Name() const { return name_; }
    double Length() const { return seconds_; }
    const std::filesystem::path& File() const { return file_; }
    // The mixer's chunk, loaded on first use; none without a mixer or for a broken file.
    Mix_Chunk* Chunk();
    // The length of a PCM WAV file from its header (0 when it is not one).
    static double WavSeconds(const std::filesystem::path& file);
    static void ClearCache();

private:
    std::string name_;
    std::filesystem::path file_;
    double seconds_;
    Mix_Chunk* chunk_ = nullptr;
    bool failed_ = false;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace engine
