/*
 * Follows sound from a scene's AudioSource to the device, and checks the clips themselves. A
 * source asks the AudioSystem for a clip by name; the system passes it to a backend, and the voice
 * started there decides what isPlaying() answers. Most tests run on a recorder that keeps what was
 * played, and they move game time with frames() and seconds(). The MixerBackend tests open
 * SDL2_mixer on SDL's dummy driver, which takes sound in real time, so they wait with sleeps. The
 * rest check the mixer's arithmetic and the WAV, generated and baked clips.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/generated_sounds.h"
#include "platform/audio/mixer_audio_backend.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/audio/software_mixer.h"
#include "platform/core/engine.h"
#include "support/test_components.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

// The game is created with its defaults, so its sounds go to the recorder that sounds() reads.
class Audio : public ::testing::Test {
protected:
    AudioSystem& audio() { return game.engine().audio(); }
    TestGame game;
};

// A menu button whose click plays the click sound, and a music player.
constexpr const char* kMenu = R"({ "objects": [
  { "name": "Sfx", "components": [ { "type": "AudioSource", "clip": "click", "volume": 0.8, "playOnAwake": false } ] },
  { "name": "Music", "components": [ { "type": "AudioSource", "clip": "music", "loop": true } ] },
  { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Play", "components": [ { "type": "RectTransform" }, { "type": "Image" },
        { "type": "Button", "onClick": [ { "target": "Sfx", "call": "Play" } ] } ] } ] } ] })";

TEST_F(Audio, TheRecorderHearsAButtonClickOnce) {
    game.loadJson(kMenu);
    // The music started when the scene loaded, so the record is emptied before the click is
    // counted.
    game.sounds().clear();
    game.click("Canvas/Play");
    EXPECT_EQ(game.sounds().heardCount("click"), 1);
    const PlayedSound& played = game.sounds().played().back();
    EXPECT_EQ(played.clip, "click");
    EXPECT_FLOAT_EQ(played.volume, 0.8f);
    EXPECT_FALSE(played.loop);
    // A click is short: it has ended a few frames later.
    game.frames(6);
    EXPECT_FALSE(game.component<AudioSource>("Sfx").isPlaying());
}

TEST_F(Audio, MasterVolumeZeroSilencesNewAndPlayingSounds) {
    game.loadJson(kMenu);
    auto& music = game.component<AudioSource>("Music");
    ASSERT_TRUE(music.isPlaying());
    audio().setMasterVolume(0);
    game.component<AudioSource>("Sfx").play();
    // A silent sound is still recorded in played(), but heardCount() leaves it out.
    EXPECT_EQ(game.sounds().heardCount("click"), 0);
    EXPECT_FALSE(game.sounds().played().back().audible());
    game.seconds(10);  // longer than the loop: it goes on, unheard
    EXPECT_TRUE(music.isPlaying());
    audio().setMasterVolume(1);
    game.component<AudioSource>("Sfx").play();
    // Still 1: the click played while muted was never counted, and this one is.
    EXPECT_EQ(game.sounds().heardCount("click"), 1);
}

TEST_F(Audio, ASourceWhoseObjectIsHiddenStopsAndCannotPlay) {
    game.loadJson(kMenu);
    auto& music = game.component<AudioSource>("Music");
    EXPECT_EQ(game.sounds().heardCount("music"), 1);  // played on awake
    game.find("Music").setActive(false);
    EXPECT_FALSE(music.isPlaying());
    music.play();
    EXPECT_FALSE(music.isPlaying());
    // The music is set to play on awake, so showing its object starts it again. That makes the
    // second time it is heard, and the play() call on the hidden object added nothing.
    game.find("Music").setActive(true);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(game.sounds().heardCount("music"), 2);
}

TEST_F(Audio, APlayDelayedStartsAfterItsGameTimeAndHidingCancelsIt) {
    game.loadJson(kMenu);
    auto& sfx = game.component<AudioSource>("Sfx");
    game.sounds().clear();
    sfx.playDelayed(0.5f);
    // 0.45 s is just short of the delay, and the next 0.1 s carries it past 0.5 s.
    game.seconds(0.45);
    EXPECT_EQ(game.sounds().heardCount("click"), 0);
    game.seconds(0.1);
    EXPECT_EQ(game.sounds().heardCount("click"), 1);
    sfx.playDelayed(0.5f);
    // Hidden and shown again without a frame between. The pending start must be dropped at once,
    // and showing the object starts nothing because "Sfx" does not play on awake.
    game.find("Sfx").setActive(false);
    game.find("Sfx").setActive(true);
    game.seconds(1.0);
    EXPECT_EQ(game.sounds().heardCount("click"), 1);
}

TEST_F(Audio, AOneShotPlaysOverTheSourcesOwnSound) {
    game.loadJson(kMenu);
    auto& music = game.component<AudioSource>("Music");
    music.volume = 0.6f;
    music.playOneShot("coin", 0.5f);
    EXPECT_EQ(game.sounds().played().back().clip, "coin");
    // The shot's own volume is multiplied by the source's: 0.5 times 0.6 is 0.3.
    EXPECT_FLOAT_EQ(game.sounds().played().back().volume, 0.3f);
    EXPECT_TRUE(music.isPlaying());
}

TEST_F(Audio, AnUnknownClipIsReportedOnceAndPlaysNothing) {
    game.loadJson(
        R"({ "objects": [ { "name": "S", "components": [ { "type": "AudioSource", "clip": "nope", "playOnAwake": false } ] } ] })");
    auto& s = game.component<AudioSource>("S");
    s.play();
    s.play();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(game.sounds().played().empty());
    int reports = 0;
    // Counts the lines that begin with this text. Two play() calls must leave exactly one.
    for (const std::string& line : game.log())
        reports += line.rfind("error: no audio clip \"nope\"", 0) == 0;
    EXPECT_EQ(reports, 1);
}

// A 16-bit mono WAV with a square wave, written the way any sound editor would.
void writeWav(const std::filesystem::path& path, int rate, int frames) {
    // A WAV file stores its numbers low byte first. The helpers write them as they lie in memory,
    // so this relies on a machine with that byte order.
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The size of everything after this field: 36 bytes of header and two bytes a frame. For 11025
    // frames that is 22086.
    u32(36 + frames * 2);
    out << "WAVEfmt ";
    // The length of the format block, plain PCM, one channel, frames a second, bytes a second,
    // bytes a frame and bits a sample, in the order the format fixes.
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out << "data";
    u32(frames * 2);
    // The sign flips every 50 frames: frames 0 to 49 are -8000 and 50 to 99 are 8000. The check of
    // sample 60 below relies on it.
    for (int i = 0; i < frames; ++i)
        u16(std::uint16_t(std::int16_t((i / 50) % 2 ? 8000 : -8000)));
}

TEST(AudioFiles, AWavUnderAssetsAudioPlaysByItsName) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time out of each other's folder.
    const fs::path assets =
        fs::temp_directory_path() / ("skyshift-audio-" + std::to_string(::getpid()));
    fs::create_directories(assets / "scenes");
    fs::create_directories(assets / "templates");
    fs::create_directories(assets / "audio" / "sfx");
    writeWav(assets / "audio" / "sfx" / "beep.wav", 22050, 11025);
    {
        // The game lives in an inner block, so it is gone before its assets folder is removed.
        TestGame game(assets.string());
        // The name is the path below the audio folder, without the file ending.
        const AudioClip* clip = game.engine().audio().clip("sfx/beep");
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->sampleRate, 22050);
        // 11025 frames at 22050 a second.
        EXPECT_FLOAT_EQ(clip->length(), 0.5f);
        EXPECT_EQ(clip->samples[60], 8000);
        // The temporary stream closes at the end of this statement, so the file is complete when
        // the clip is asked for. It is written after the game started, so it is read on demand.
        std::ofstream(assets / "audio" / "broken.wav") << "not a wav";
        EXPECT_EQ(game.engine().audio().clip("broken"), nullptr);
        EXPECT_FALSE(game.log().empty());
    }
    fs::remove_all(assets);
}

TEST(GeneratedSounds, AreShortLoudEnoughAndLoopWithoutASeam) {
    for (std::string_view name : kGeneratedSounds) {
        SCOPED_TRACE(std::string(name));
        std::optional<AudioClip> clip = generateSound(name);
        ASSERT_TRUE(clip);
        EXPECT_GT(clip->length(), 0.02f);
        EXPECT_LE(clip->length(), 8.0f);
        int peak = 0;
        for (std::int16_t s : clip->samples)
            peak = std::max(peak, std::abs(int(s)));
        // A 16-bit sample reaches 32767 at most, so these limits ask for a sound that is clearly
        // heard and stays below full scale.
        EXPECT_GT(peak, 8000);
        EXPECT_LT(peak, 32000);
        if (name == "engine" || name == "music") {
            // A looping clip goes straight from its last sample to its first. A big jump there
            // would be heard as a click on every round.
            EXPECT_LT(std::abs(clip->samples.back() - clip->samples.front()), 1500);
        }
    }
    EXPECT_FALSE(generateSound("kazoo"));
}

TEST(SoftwareMixer, ResamplesByPitchAndScalesByVolumes) {
    AudioClip flat;
    flat.sampleRate = 22050;
    flat.samples.assign(100, 16384);  // half scale, 100 frames
    SoftwareMixer mixer(44100);
    mixer.setMasterVolume(0.5f);
    // Volume 0.5, pitch 2 and no loop.
    const VoiceId voice = mixer.play(flat, {0.5f, 2.0f, false});
    // At its own rate it lasts 200 output frames; pitch 2 halves that.
    std::vector<std::int16_t> out(2 * 150);
    mixer.mix(out.data(), 150);
    // The output interleaves left and right, so frame 10 starts at index 20. Master volume 0.5
    // times voice volume 0.5 leaves a quarter of 16384, which is 4096, the same on both sides for
    // a mono clip.
    EXPECT_NEAR(out[2 * 10], 16384 * 0.25f, 2);
    EXPECT_NEAR(out[2 * 10 + 1], 16384 * 0.25f, 2);
    // The voice lasts only 100 output frames, so frame 120 is silence, and the voice has ended
    // within this one mix() call.
    EXPECT_EQ(out[2 * 120], 0);
    EXPECT_FALSE(mixer.isPlaying(voice));
}

// The window-mode backend on SDL's dummy driver: no sound card needed.
TEST(MixerBackend, OpensOnTheDummyDriverAndPlaysVoices) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The driver is chosen before open(), because SDL reads the variable when its audio starts.
    std::string error;
    std::unique_ptr<MixerAudioBackend> backend = MixerAudioBackend::open(error);
    ASSERT_TRUE(backend) << error;
    std::optional<AudioClip> clip = generateSound("engine");
    // A looping voice does not end by itself, so the last check can only be met by stop().
    const VoiceId voice = backend->play(*clip, {0.5f, 1.2f, true});
    EXPECT_TRUE(backend->isPlaying(voice));
    backend->stop(voice);
    EXPECT_FALSE(backend->isPlaying(voice));
    ::unsetenv("SDL_AUDIODRIVER");
}

// A windowed run's engine plays through SDL2_mixer: a source's clip is mixed into what the
// device takes, and the voice ends once the device has taken all of it.
TEST(MixerBackend, AClipPlayedInWindowModeReachesTheDevice) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        TestGame game("", {}, false);
        // The cast gives null for any other backend, so this also notices a game that fell back to
        // the recorder.
        auto* mixer = dynamic_cast<MixerAudioBackend*>(&game.engine().audio().backend());
        ASSERT_NE(mixer, nullptr) << "a windowed run plays through SDL2_mixer";
        game.loadJson(R"({ "objects": [ { "name": "Sfx", "components": [
            { "type": "AudioSource", "clip": "coin", "playOnAwake": false } ] } ] })");
        // The first call throws away whatever was gathered so far; the second must then find
        // silence.
        mixer->takePeak();
        EXPECT_EQ(mixer->takePeak(), 0.0f) << "silence before the clip";
        auto& sfx = game.component<AudioSource>("Sfx");
        sfx.play();
        ASSERT_TRUE(sfx.isPlaying());
        const float length = game.engine().audio().clip("coin")->length();
        float peak = 0;
        // The dummy driver takes sound in real time.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Waits until the source has stopped and something was heard. The limit of 5 s turns a
        // stuck device into a failed check rather than an endless loop.
        while ((sfx.isPlaying() || peak == 0) && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            peak = std::max(peak, mixer->takePeak());
        }
        EXPECT_GT(peak, 0.2f);
        EXPECT_FALSE(sfx.isPlaying()) << "a " << length << " s clip still playing after 5 s";
    }
    ::unsetenv("SDL_AUDIODRIVER");
}

// The device opens on a thread of its own while the game goes on: a voice started at once, most
// likely before the device is open, is heard and ends, and the device is there once waited for.
TEST(MixerBackend, AVoiceStartedWhileTheDeviceOpensIsHeardToItsEnd) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    std::unique_ptr<MixerAudioBackend> backend = MixerAudioBackend::open(error);
    ASSERT_TRUE(backend) << error;
    const AudioClip clip = *generateSound("coin");
    const VoiceId voice = backend->play(clip, {1.0f, 1.0f, false});
    EXPECT_TRUE(backend->isPlaying(voice));
    float peak = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while ((backend->isPlaying(voice) || peak == 0) && std::chrono::steady_clock::now() < until) {
        // There is no game here to move the backend on, so the test does it, by the same 10 ms it
        // sleeps.
        backend->advance(0.01f);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        peak = std::max(peak, backend->takePeak());
    }
    // Asked only after the voice has ended. Waiting earlier would open the device first and leave
    // the case in question untested.
    EXPECT_TRUE(backend->waitForDevice(error)) << error;
    EXPECT_GT(peak, 0.2f) << "the voice was never heard";
    EXPECT_FALSE(backend->isPlaying(voice));
    ::unsetenv("SDL_AUDIODRIVER");
}

// Where SDL's audio cannot start at all the game says so and plays on the recorder, whose
// sounds end as they would have been heard.
TEST(MixerBackend, WithoutSdlsAudioTheGameSaysSoAndPlaysOn) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        TestGame game("", {}, false);
        ::unsetenv("SDL_AUDIODRIVER");
        // The variable is already unset by now; the backend was chosen while the game was being
        // created. The null cast shows it is not the SDL2_mixer one.
        EXPECT_EQ(dynamic_cast<MixerAudioBackend*>(&game.engine().audio().backend()), nullptr);
        bool said = false;
        for (const std::string& line : game.log())
            said = said || line.starts_with("error: no sound: SDL's audio did not start (");
        EXPECT_TRUE(said);
        game.loadJson(R"({ "objects": [ { "name": "Sfx", "components": [
            { "type": "AudioSource", "clip": "coin", "playOnAwake": false } ] } ] })");
        auto& sfx = game.component<AudioSource>("Sfx");
        sfx.play();
        EXPECT_TRUE(sfx.isPlaying());
        // On the recorder the coin ends with game time, so no real waiting is needed.
        game.seconds(2);
        EXPECT_FALSE(sfx.isPlaying());
    }
    ::unsetenv("SDL_AUDIODRIVER");
}

// The build makes every generated sound once; the game reads those files as they are.
TEST_F(Audio, TheSoundsTheBuildMadeAreTheGeneratedOnes) {
    for (std::string_view name : kGeneratedSounds) {
        const std::string path = bakedSoundsDir() + "/" + std::string(name) + ".wav";
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        const std::optional<AudioClip> read = bakedOrGeneratedSound(name, bakedSoundsDir());
        ASSERT_TRUE(read) << name;
        EXPECT_EQ(read->name, name);
        // Compared sample by sample, so a change to the generator needs the baked files made again
        // before this passes.
        EXPECT_EQ(read->samples, generateSound(name)->samples) << name;
    }
    // A name that is neither baked nor known to the generator gives nothing.
    EXPECT_FALSE(bakedOrGeneratedSound("teapot", bakedSoundsDir()));
}

// A baked file is taken as it is when it is a clip of the generated kind; a missing one, or one
// that is not, is made again (and a file that is there but wrong is logged).
TEST_F(Audio, AMissingOrWrongBakedSoundIsMadeAgain) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(game.dataDir()) / "baked";
    fs::create_directories(dir);
    // The coin at half strength is a valid clip that differs from the generated one, so the
    // samples that come back tell whether the file was used.
    AudioClip quiet = *generateSound("coin");
    for (std::int16_t& s : quiet.samples)
        s = std::int16_t(s / 2);
    ASSERT_TRUE(saveWav((dir / "coin.wav").string(), quiet));
    // A readable WAV with two channels, where the generated clips have one.
    AudioClip stereo = quiet;
    stereo.channels = 2;
    ASSERT_TRUE(saveWav((dir / "cheer.wav").string(), stereo));
    std::ofstream(dir / "clank.wav") << "not a sound";
    struct Case {
        const char* name;
        std::vector<std::int16_t> expected;
        bool warned;
    };
    // Only the coin is taken from its file. The click has no file at all, so it is made without a
    // warning, while the two files of the wrong kind are each replaced and logged.
    const Case cases[] = {{"coin", quiet.samples, false},
                          {"cheer", generateSound("cheer")->samples, true},
                          {"clank", generateSound("clank")->samples, true},
                          {"click", generateSound("click")->samples, false}};
    for (const Case& c : cases) {
        const std::optional<AudioClip> clip = bakedOrGeneratedSound(c.name, dir.string());
        ASSERT_TRUE(clip) << c.name;
        EXPECT_EQ(clip->samples, c.expected) << c.name;
        EXPECT_EQ(game.logged("warning: sound " + std::string(c.name) + ": " +
                              (dir / (std::string(c.name) + ".wav")).string() +
                              " is not a clip the game made; making it again"),
                  c.warned)
            << c.name;
    }
}

}  // namespace
}  // namespace sky::test
