// Makes the game's sound clips as 16-bit mono WAV files: small, recognisable sounds built from
// sine and square tones, noise and envelopes, so the game ships no recorded audio.
// Usage: tp_sound_synth OUTPUT_DIR
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<double>;

// A tone sweeping from f0 to f1 Hz with an attack-decay envelope; `square` mixes in a square wave.
void Tone(Samples& out, double start, double seconds, double f0, double f1, double gain, double square = 0.0) {
    const std::size_t from = static_cast<std::size_t>(start * kRate);
    const std::size_t n = static_cast<std::size_t>(seconds * kRate);
    if (out.size() < from + n) out.resize(from + n, 0.0);
    double phase = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(n);
        const double f = f0 + (f1 - f0) * t;
        phase += 2.0 * kPi * f / kRate;
        const double s = std::sin(phase) * (1.0 - square) + (std::sin(phase) >= 0 ? 1.0 : -1.0) * square;
        const double env = std::min(1.0, t * 40.0) * std::pow(1.0 - t, 1.5);
        out[from + i] += s * env * gain;
    }
}

// Filtered noise bursts (scrubbing, hits), from a fixed seed so every build makes the same file.
void Noise(Samples& out, double start, double seconds, double gain, double smooth, std::uint32_t seed) {
    const std::size_t from = static_cast<std::size_t>(start * kRate);
    const std::size_t n = static_cast<std::size_t>(seconds * kRate);
    if (out.size() < from + n) out.resize(from + n, 0.0);
    double y = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double x = static_cast<double>(seed >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
        y += (x - y) * smooth;
        const double t = static_cast<double>(i) / static_cast<double>(n);
        out[from + i] += y * gain * std::min(1.0, t * 20.0) * (1.0 - t);
    }
}

bool WriteWav(const std::filesystem::path& file, const Samples& s) {
    std::ofstream f(file, std::ios::binary);
    if (!f) return false;
    auto u32 = [&](std::uint32_t v) { f.put(static_cast<char>(v)).put(static_cast<char>(v >> 8)).put(static_cast<char>(v >> 16)).put(static_cast<char>(v >> 24)); };
    auto u16 = [&](std::uint16_t v) { f.put(static_cast<char>(v)).put(static_cast<char>(v >> 8)); };
    const auto bytes = static_cast<std::uint32_t>(s.size() * 2);
    f.write("RIFF", 4);
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    for (double v : s) u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32000.0))));
    return static_cast<bool>(f);
}

// The home scene's tune: a soft pentatonic melody over a slow bass, sixteen beats at 90 a minute
// (some 10.7 seconds). Every note fades out before the clip ends and starts from silence, so the
// clip loops without a click; it plays quietly under the game's own sounds.
void HomeTune(Samples& s) {
    constexpr double kBeat = 60.0 / 90.0;
    constexpr int kBeats = 16;
    // C major pentatonic, in Hz; 0 rests.
    const double melody[kBeats] = {523.25, 659.25, 783.99, 659.25, 880.00, 783.99, 659.25, 0,
                                   587.33, 659.25, 783.99, 587.33, 523.25, 440.00, 523.25, 0};
    const double bass[] = {130.81, 110.00, 87.31, 98.00};  // C, A, F, G: four beats each
    for (int i = 0; i < kBeats; ++i)
        if (melody[i] > 0) Tone(s, i * kBeat, kBeat * 0.95, melody[i], melody[i], 0.12);
    for (int i = 0; i < 4; ++i) Tone(s, i * 4 * kBeat, 4 * kBeat * 0.95, bass[i], bass[i], 0.10);
    s.resize(static_cast<std::size_t>(kBeats * kBeat * kRate), 0.0);
}

struct Clip {
    const char* name;
    std::function<void(Samples&)> make;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tp_sound_synth OUTPUT_DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::vector<Clip> clips = {
        {"click", [](Samples& s) { Tone(s, 0, 0.05, 1400, 900, 0.5, 0.3); }},
        {"buttonSpawnSound", [](Samples& s) { Tone(s, 0, 0.12, 500, 1100, 0.45); }},
        {"eat", [](Samples& s) { for (int i = 0; i < 3; ++i) { Tone(s, i * 0.11, 0.08, 300, 180, 0.5, 0.4); Noise(s, i * 0.11, 0.06, 0.2, 0.3, 7u + static_cast<unsigned>(i)); } }},
        {"scrub", [](Samples& s) { Noise(s, 0, 0.25, 0.6, 0.15, 42u); }},
        {"coin", [](Samples& s) { Tone(s, 0, 0.07, 988, 988, 0.4, 0.5); Tone(s, 0.07, 0.25, 1319, 1319, 0.4, 0.5); }},
        {"jump", [](Samples& s) { Tone(s, 0, 0.22, 300, 800, 0.45, 0.6); }},
        {"hit", [](Samples& s) { Noise(s, 0, 0.18, 0.7, 0.5, 99u); Tone(s, 0, 0.18, 180, 60, 0.5); }},
        {"levelUp", [](Samples& s) { const double n[] = {523, 659, 784, 1047}; for (int i = 0; i < 4; ++i) Tone(s, i * 0.1, 0.18, n[i], n[i], 0.4, 0.3); }},
        {"jackpotTick", [](Samples& s) { Tone(s, 0, 0.04, 2000, 1800, 0.4, 0.7); }},
        // The jet: a short whoosh of the pack, a two-note chime for a wall passed, a thud and rattle.
        {"flap", [](Samples& s) { Noise(s, 0, 0.14, 0.45, 0.6, 314u); Tone(s, 0, 0.1, 220, 420, 0.25); }},
        {"point", [](Samples& s) { Tone(s, 0, 0.06, 784, 784, 0.35, 0.4); Tone(s, 0.06, 0.16, 1175, 1175, 0.35, 0.4); }},
        {"crash", [](Samples& s) { Noise(s, 0, 0.35, 0.8, 0.7, 2718u); Tone(s, 0, 0.3, 140, 45, 0.55, 0.5); }},
        // The tiles: a bright two-note chirp for a right face, a dull buzz for a wrong one.
        {"tileRight", [](Samples& s) { Tone(s, 0, 0.06, 880, 1175, 0.4, 0.2); Tone(s, 0.06, 0.14, 1568, 1760, 0.4, 0.2); }},
        {"tileWrong", [](Samples& s) { Tone(s, 0, 0.28, 220, 150, 0.45, 0.8); Noise(s, 0, 0.12, 0.25, 0.4, 77u); }},
        {"gameOver", [](Samples& s) { const double n[] = {392, 330, 262}; for (int i = 0; i < 3; ++i) Tone(s, i * 0.2, 0.3, n[i], n[i] * 0.97, 0.45, 0.4); }},
        // The dinghy hop: a springy boing off the rubber, a dull tick for a tap that came too soon,
        // a bright ding for a clock, and a big splash into the sea.
        {"hop", [](Samples& s) { Tone(s, 0, 0.12, 220, 520, 0.45, 0.2); Noise(s, 0, 0.05, 0.12, 0.6, 31u); }},
        {"tooSoon", [](Samples& s) { Tone(s, 0, 0.05, 180, 150, 0.3, 0.8); }},
        {"timeBonus", [](Samples& s) { Tone(s, 0, 0.08, 1175, 1175, 0.35, 0.1); Tone(s, 0.08, 0.22, 1568, 1568, 0.35, 0.1); }},
        {"splash", [](Samples& s) { Noise(s, 0, 0.6, 0.6, 0.15, 47u); Tone(s, 0, 0.25, 500, 120, 0.3, 0.0); }},
        // The food catch: a quick pop for food, a bubbly splash for soap, a rising run for a coin wave.
        {"catch", [](Samples& s) { Tone(s, 0, 0.06, 600, 1200, 0.45, 0.2); Noise(s, 0, 0.04, 0.15, 0.3, 11u); }},
        {"soapSplash", [](Samples& s) { Noise(s, 0, 0.35, 0.5, 0.2, 23u); for (int i = 0; i < 5; ++i) Tone(s, 0.05 + i * 0.06, 0.05, 700 + i * 180, 1100 + i * 180, 0.3); }},
        {"coinWave", [](Samples& s) { for (int i = 0; i < 6; ++i) Tone(s, i * 0.05, 0.09, 880 + i * 110, 880 + i * 110, 0.35, 0.5); }},
        // The climber: a soft boing off a ledge, a long springy rise off a spring.
        {"bounce", [](Samples& s) { Tone(s, 0, 0.09, 240, 420, 0.22, 0.4); }},
        {"spring", [](Samples& s) { Tone(s, 0, 0.3, 180, 1100, 0.38, 0.15); Tone(s, 0.04, 0.22, 360, 1600, 0.12, 0.3); }},
        {"music", HomeTune},
    };
    for (const Clip& c : clips) {
        Samples s;
        c.make(s);
        if (!WriteWav(dir / (std::string(c.name) + ".wav"), s)) {
            std::fprintf(stderr, "tp_sound_synth: cannot write %s\n", c.name);
            return 1;
        }
    }
    return 0;
}
