#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/core/engine_system.h"
#include "platform/core/object_ref.h"

namespace sky {

class AudioSource;
class Time;

// What a sound is, for its own volume: the clip "music" and clips under "music/" are music,
// every other clip an effect.
enum class SoundKind { Effects, Music };

// Clips by name, the master volume and the backend. A name is one of the generated sounds
// ("click" …) or a file under assets/audio/ without its extension ("music/skyline" reads
// audio/music/skyline.wav or .ogg). Delayed plays count scaled game time.
class AudioSystem : public EngineSystem {
public:
    AudioSystem(const Time& time, std::string assetsDir, std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;
    // SDL2_mixer for a window, the recording backend headless (or when no device opens).
    static std::unique_ptr<AudioBackend> makeBackend(bool headless);

    AudioBackend& backend() { return *backend_; }
    float masterVolume() const { return master_; }
    void setMasterVolume(float volume);

    // The player's volume of a kind of sound, 0 to 1, beneath the master volume (which the game
    // uses to silence a paused scene); a change reaches the sounds that play.
    static SoundKind kindOf(std::string_view clip);
    float volume(SoundKind kind) const { return kindVolume_[int(kind)]; }
    void setVolume(SoundKind kind, float volume);
    // The sources whose voices a volume change updates; a source tracks itself while it plays.
    void track(AudioSource& source);
    void untrack(const AudioSource& source);

    // The clip of a name, made or read on first use; nullptr (logged once) when there is none.
    const AudioClip* clip(std::string_view name);
    // Adds or replaces a clip under its name.
    const AudioClip& addClip(AudioClip clip);

    void playLater(AudioSource& source, float delay);
    void cancelLater(const AudioSource& source);
    bool isWaiting(const AudioSource& source) const;

    void endFrame() override;

private:
    std::unique_ptr<AudioClip> load(std::string_view name);
    struct Later {
        ComponentRef<AudioSource> source;
        double due;
    };

    const Time& time_;
    std::string assetsDir_;
    std::unique_ptr<AudioBackend> backend_;
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;  // null: none
    std::vector<Later> later_;
    std::vector<Later> dueNow_;
    std::vector<ComponentRef<AudioSource>> playing_;
    float master_ = 1.0f;
    float kindVolume_[2] = {1.0f, 1.0f};
};

}  // namespace sky
