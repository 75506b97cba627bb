/*
 * Finds clips by name and keeps them, holds the volumes, and starts delayed plays. A clip request
 * goes to the cache, then to the generated sounds, then to files under the assets directory.
 * Sources enter themselves in playing_ for volume changes and in later_ for delayed starts; both
 * lists hold references that may turn null and are checked before use. endFrame() moves the
 * backend on and then starts what has come due.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <filesystem>

#include "platform/audio/audio_source.h"
#include "platform/audio/generated_sounds.h"
#include "platform/audio/mixer_audio_backend.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/core/logger.h"
#include "platform/time/time.h"

namespace sky {

AudioSystem::AudioSystem(const Time& time, std::string assetsDir,
                         std::unique_ptr<AudioBackend> backend)
    : time_(time), assetsDir_(std::move(assetsDir)), backend_(std::move(backend)) {}

AudioSystem::~AudioSystem() = default;

std::unique_ptr<AudioBackend> AudioSystem::makeBackend(bool headless) {
    if (headless) return std::make_unique<NullAudioBackend>();
    std::string error;
    if (auto mixer = MixerAudioBackend::open(error)) return mixer;
    logError("no sound: SDL's audio did not start (" + error + ")");
    return std::make_unique<NullAudioBackend>();
}

void AudioSystem::setMasterVolume(float volume) {
    master_ = std::clamp(volume, 0.0f, 1.0f);
    backend_->setMasterVolume(master_);
}

SoundKind AudioSystem::kindOf(std::string_view clip) {
    // The slash matters: "music/skyline" is music, while "musical" is an effect.
    return clip == "music" || clip.starts_with("music/") ? SoundKind::Music : SoundKind::Effects;
}

void AudioSystem::setVolume(SoundKind kind, float volume) {
    kindVolume_[int(kind)] = std::clamp(volume, 0.0f, 1.0f);
    for (const auto& ref : playing_)
        if (AudioSource* source = ref.get()) source->refresh();
}

void AudioSystem::track(AudioSource& source) {
    untrack(source);
    playing_.push_back(&source);
}

void AudioSystem::untrack(const AudioSource& source) {
    // Drops references to sources that are gone in the same pass.
    std::erase_if(playing_, [&](const auto& ref) { return !ref || ref.get() == &source; });
}

const AudioClip* AudioSystem::clip(std::string_view name) {
    auto it = clips_.find(name);
    // A failed load is stored as null, so a missing name is searched for and logged once. The clip
    // sits behind a pointer, so its address holds while the map grows, until addClip replaces that
    // name.
    if (it == clips_.end()) it = clips_.emplace(std::string(name), load(name)).first;
    return it->second.get();
}

const AudioClip& AudioSystem::addClip(AudioClip clip) {
    std::string name = clip.name;
    auto& slot = clips_[name];
    slot = std::make_unique<AudioClip>(std::move(clip));
    return *slot;
}

std::unique_ptr<AudioClip> AudioSystem::load(std::string_view name) {
    // Generated names win over asset files of the same name.
    if (auto made = bakedOrGeneratedSound(name, bakedSoundsDir()))
        return std::make_unique<AudioClip>(std::move(*made));
    namespace fs = std::filesystem;
    const fs::path base = fs::path(assetsDir_) / "audio" / std::string(name);
    std::string error;
    std::optional<AudioClip> read;
    std::error_code ec;  // a name too long for the file system is no file
    if (fs::exists(base.string() + ".wav", ec)) {
        read = loadWav(base.string() + ".wav", error);
    } else if (fs::exists(base.string() + ".ogg", ec)) {
        read = backend_->decode(base.string() + ".ogg", error);
    } else {
        error = "no such sound is made by the game or found in " +
                (fs::path(assetsDir_) / "audio").string();
    }
    if (!read) {
        logError("no audio clip \"" + std::string(name) + "\": " + error);
        return nullptr;
    }
    read->name = std::string(name);
    return std::make_unique<AudioClip>(std::move(*read));
}

void AudioSystem::playLater(AudioSource& source, float delay) {
    cancelLater(source);
    // A negative delay counts as zero; even then the sound waits for the next endFrame().
    later_.push_back({&source, time_.time() + std::max(delay, 0.0f)});
}

void AudioSystem::cancelLater(const AudioSource& source) {
    std::erase_if(later_, [&](const Later& l) { return l.source.get() == &source; });
}

bool AudioSystem::isWaiting(const AudioSource& source) const {
    return std::any_of(later_.begin(), later_.end(),
                       [&](const Later& l) { return l.source.get() == &source; });
}

void AudioSystem::endFrame() {
    // Voices move in unscaled time, while the waits below follow time(), so the two can run at
    // different speeds.
    backend_->advance(time_.unscaledDeltaTime());
    // The small allowance lets a wait that rounding leaves a hair past the present start in this
    // frame.
    const double now = time_.time() + 1e-9;
    dueNow_.clear();
    // Due entries leave later_ before any of them plays, because play() calls cancelLater(), which
    // would otherwise change the list during the walk. Entries whose source is gone leave at once,
    // whatever their due time.
    std::erase_if(later_, [&](const Later& l) {
        if (l.due > now && l.source) return false;
        dueNow_.push_back(l);
        return true;
    });
    for (const Later& l : dueNow_)
        if (AudioSource* s = l.source.get()) s->play();
}

}  // namespace sky
