/*
 * Checks sprite loading from an assets folder, the timing of audio sources with and without an
 * open device, and number handling under a locale with a decimal comma. The sprite tests point the
 * global resource root at a scratch folder and put the old root back afterwards. Source timing is
 * driven by stepping engine frames of a sixtieth of a second, so no test waits for real time to
 * pass. The device tests open and close the one global audio system themselves, and their engines
 * are destroyed before it closes.
 */
#include "UiFixture.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "support/ScratchDir.h"

#include <SDL_mixer.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// An assets folder of the test's own, dropped at the end.
struct AssetsTest : ::testing::Test {
    // Named after the running test, so that tests running side by side do not share a folder.
    fs::path root = testsupport::ScratchDir(std::string("tp-assets-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Member initialisers run before the constructor body, so this reads the old root before
    // SetRoot replaces it.
    fs::path previous = Resources::Root();
    AssetsTest() {
        fs::create_directories(root);
        Resources::SetRoot(root);
    }
    ~AssetsTest() override {
        Resources::SetRoot(previous);
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // The path comes without its extension, as LoadSprite takes it. The line break inside the svg
    // tag means the size has to be found past the first line.
    void Svg(const std::string& path, int w = 40, int h = 20) {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / (path + ".svg")) << "<svg xmlns=\"http://www.w3.org/2000/svg\"\n width=\"" << w << "\" height=\"" << h
                                              << "\"><rect width=\"10\" height=\"10\"/></svg>";
    }
};

TEST_F(AssetsTest, AFolderGivesItsSpritesInNumericOrder) {
    for (const char* n : {"10", "2", "0", "1"}) Svg(std::string("Buttons/Food/") + n);
    Svg("Buttons/Food/Sub/5");
    std::ofstream(root / "Buttons/Food/notes.txt") << "not a sprite";
    std::vector<std::string> names;
    for (const auto& s : Resources::LoadAllSprites("Buttons/Food/")) names.push_back(s->Name());
    // Text order would put "10" before "2". The sprite in Sub and the text file are left out,
    // which leaves four.
    EXPECT_EQ(names, (std::vector<std::string>{"0", "1", "2", "10"}));
    EXPECT_EQ(Resources::LoadAllSprites("Buttons/Food").size(), 4u);
}

TEST_F(AssetsTest, AMissingFolderGivesNothingAndLogsNothing) {
    LogCapture capture;
    EXPECT_TRUE(Resources::LoadAllSprites("Frame/").empty());
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(AssetsTest, ASpriteLoadsOnceWithItsSizeAndAMissingOneLogsOneLine) {
    Svg("lock", 64, 32);
    const SpritePtr lock = Resources::LoadSprite("lock");
    ASSERT_TRUE(lock);
    EXPECT_EQ(lock->PixelSize(), (Vector2{64, 32}));
    EXPECT_EQ(Resources::LoadSprite("lock"), lock);

    LogCapture capture;
    EXPECT_EQ(Resources::LoadSprite("Frame/7"), nullptr);
    EXPECT_EQ(Resources::LoadSprite("Frame/7"), nullptr);
    // Two failed loads of the same name share one line; the capture starts after the good load, so
    // nothing earlier counts.
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_NE(capture.Lines()[0].text.find("\"Frame/7\""), std::string::npos);
    EXPECT_EQ(Resources::LoadSpriteOrPlaceholder("Frame/7"), Resources::Placeholder());
}

TEST(WavLength, ComesFromTheHeader) {
    const fs::path dir = testsupport::ScratchDir("tp-half-second");
    const fs::path f = dir / "half-second.wav";
    fs::create_directories(dir);
    {
        // The block closes the file, so its bytes are written out before WavSeconds opens it.
        std::ofstream o(f, std::ios::binary);
        // Writes the bytes as they lie in memory, which matches WAV's little-endian fields on a
        // little-endian machine.
        auto u32 = [&](std::uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](std::uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
        // 11025 samples of 2 bytes are 22050 bytes, and at 44100 bytes a second that is 0.5
        // seconds.
        const std::uint32_t bytes = 11025 * 2;
        o.write("RIFF", 4);
        // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and
        // 8 for the data header make 36.
        u32(36 + bytes);
        o.write("WAVEfmt ", 8);
        // In order: chunk length, PCM, one channel, sample rate, bytes per second (22050 * 2),
        // bytes per sample frame, bits per sample.
        u32(16), u16(1), u16(1), u32(22050), u32(44100), u16(2), u16(16);
        o.write("data", 4);
        u32(bytes);
        o << std::string(bytes, '\0');
    }
    EXPECT_DOUBLE_EQ(AudioClip::WavSeconds(f), 0.5);
    fs::remove_all(dir);
}

// Sources keep time by the clip's length, device or not.
struct SourceTest : UiFixture {
    AudioSource& source = *engine.CreateObject("Speaker").AddComponent<AudioSource>();
    // The path is empty, so only the stated length of 0.25 seconds can time the clip.
    SourceTest() { source.clip = std::make_shared<AudioClip>("buttonSpawnSound", fs::path(), 0.25); }
    void RunFor(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number loses
        // none: 0.2 seconds is 12 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) Frame();
    }
};

TEST_F(SourceTest, PlaysForTheClipsLengthAndPlayStartsAgainFromTheBeginning) {
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    RunFor(0.2);
    EXPECT_TRUE(source.IsPlaying());
    source.Play();  // cut off and start over
    RunFor(0.2);
    // 0.4 seconds have passed since the first Play, more than the clip's 0.25, so only a restart
    // explains that it still plays. The next 0.1 brings the second run to 0.3 and ends it.
    EXPECT_TRUE(source.IsPlaying());
    RunFor(0.1);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.clip->Name(), "buttonSpawnSound");
}

TEST_F(SourceTest, TheGlobalPauseHoldsEverySourceAndLiftingItResumes) {
    source.Play();
    AudioSystem::SetPaused(true);
    // Four times the clip's length: if time ran on during the pause, the source would have
    // finished.
    RunFor(1.0);
    EXPECT_TRUE(source.IsPlaying());
    AudioSystem::SetPaused(false);
    RunFor(0.3);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(SourceTest, AStoppedOrRemovedSourceIsSilent) {
    source.Play();
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    // Played again so that switching the object off has a running source to silence.
    source.Play();
    source.Object().SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
}

TEST(AudioDevice, TheDummyDriverOpensAndPlaysWithoutALogLine) {
    LogCapture capture;
    ASSERT_TRUE(AudioSystem::Open());
    {
        // The inner block destroys the engine and its source while the device is still open.
        Engine engine;
        AudioSource& s = *engine.CreateObject("s").AddComponent<AudioSource>();
        s.clip = AudioClip::Load("Sounds/coin");  // from the build's assets
        ASSERT_TRUE(s.clip);
        EXPECT_GT(s.clip->Length(), 0.1);
        s.Play();
        EXPECT_TRUE(s.IsPlaying());
        engine.Frame(1.0 / 60);
    }
    AudioSystem::Close();
    EXPECT_TRUE(capture.Lines().empty());
}

// A window opens the device only after its first frame, which may already have started the
// music: it must sound once the device is there, and what stopped meanwhile must not.
TEST(AudioDevice, WhatPlaysWhenTheDeviceOpensStartsThenAndWhatStoppedStaysSilent) {
    ASSERT_FALSE(AudioSystem::IsOpen());
    {
        Engine engine;
        AudioSource& music = *engine.CreateObject("music").AddComponent<AudioSource>();
        AudioSource& stopped = *engine.CreateObject("stopped").AddComponent<AudioSource>();
        for (AudioSource* s : {&music, &stopped}) {
            s->clip = AudioClip::Load("Sounds/coin");
            ASSERT_TRUE(s->clip);
            // Looping keeps the counts below independent of the clip's length.
            s->loop = true;
            s->Play();
        }
        stopped.Stop();
        engine.Frame(1.0 / 60);
        ASSERT_TRUE(AudioSystem::Open());
        // Counts the busy mixer channels. No frame has run since Open, so the opening itself must
        // have started the music, and the stopped source takes no channel.
        EXPECT_EQ(Mix_Playing(-1), 1);
        music.Stop();
        EXPECT_EQ(Mix_Playing(-1), 0);
    }
    AudioSystem::Close();
}

// A source gone before the device opens leaves nothing behind for the opening to start.
TEST(AudioDevice, ASourceRemovedBeforeTheDeviceOpensIsNotStarted) {
    {
        // The engine goes at the end of the block with its source still playing and never stopped,
        // so destruction alone has to withdraw it.
        Engine engine;
        SceneObject& o = engine.CreateObject("music");
        AudioSource& s = *o.AddComponent<AudioSource>();
        s.clip = AudioClip::Load("Sounds/coin");
        ASSERT_TRUE(s.clip);
        s.loop = true;
        s.Play();
    }
    ASSERT_TRUE(AudioSystem::Open());
    EXPECT_EQ(Mix_Playing(-1), 0);
    AudioSystem::Close();
}

}  // namespace

namespace {

// A player whose system writes 1,5 for one and a half: the C library's number reading follows the
// process locale, so the game's must not.
struct CommaLocale {
    // Copied at once, since the next setlocale call may overwrite the returned text. It must stay
    // declared before active, whose initialiser changes the locale.
    std::string previous = std::setlocale(LC_ALL, nullptr);
    bool active = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    ~CommaLocale() { std::setlocale(LC_ALL, previous.c_str()); }
};

TEST_F(AssetsTest, SpriteSizesReadTheSameUnderACommaDecimalLocale) {
    fs::create_directories(root / "L");
    std::ofstream(root / "L/sized.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="12.5" height="30.25"></svg>)";
    // Without width and height the size comes from the last two viewBox numbers, here with a comma
    // as separator and an exponent: 1e2 is 100.
    std::ofstream(root / "L/boxed.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0,0 8.5 1e2"></svg>)";
    const CommaLocale locale;
    ASSERT_TRUE(locale.active) << "the de_DE.UTF-8 locale is missing: localedef -i de_DE -f UTF-8 de_DE.UTF-8 (scripts/test.sh makes it)";
    // Without a real decimal comma in force the checks below would prove nothing.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    const SpritePtr sized = Resources::LoadSprite("L/sized");
    const SpritePtr boxed = Resources::LoadSprite("L/boxed");
    ASSERT_TRUE(sized && boxed);
    EXPECT_EQ(sized->PixelSize().x, 12.5f);
    EXPECT_EQ(sized->PixelSize().y, 30.25f);
    EXPECT_EQ(boxed->PixelSize().x, 8.5f);
    EXPECT_EQ(boxed->PixelSize().y, 100.0f);
}

}  // namespace

#include "platform/storage/SaveStore.h"

namespace {

TEST(SaveUnderALocale, FloatsWrittenAndReadBackUnderACommaDecimalLocaleKeepTheirValueAndTheirPoint) {
    const fs::path dir = testsupport::ScratchDir("tp-locale-save");
    fs::remove_all(dir);
    fs::create_directories(dir);
    const CommaLocale locale;
    ASSERT_TRUE(locale.active) << "the de_DE.UTF-8 locale is missing: localedef -i de_DE -f UTF-8 de_DE.UTF-8";
    {
        // The first store is destroyed with the block, so the values read below come from the
        // file.
        auto store = SaveStore::Open(dir / "save.db");
        store->SetFloat("money", 1234.5f);
        store->SetFloat("hunger", 0.25f);
    }
    auto store = SaveStore::Open(dir / "save.db");
    EXPECT_EQ(store->GetFloat("money"), 1234.5f);
    EXPECT_EQ(store->GetFloat("hunger"), 0.25f);
    const std::string dump = store->Dump();
    // Looks for the point in the text itself, since a comma used both in writing and in reading
    // would still give the right value back.
    EXPECT_NE(dump.find("hunger\tfloat\t0.25\n"), std::string::npos) << dump;
    fs::remove_all(dir);
}

}  // namespace
