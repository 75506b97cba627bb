/*
 * Turns the component's fields into voices of the audio backend. play() ends the current voice and
 * any pending delayed start, looks the clip up through AudioSystem and keeps the voice number it
 * gets back, where 0 means none. While that number is set the source is tracked, so a change of a
 * kind's volume reaches it through refresh(). One-shots keep no number, so stop() and setVolume()
 * leave them alone.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/scene/fields.h"

namespace sky {

namespace {
AudioSystem& audio() {
    return Engine::current().audio();
}
}  // namespace

void AudioSource::describe(Fields& f) {
    f("clip", clip)("volume", volume, range(0, 1))("pitch", pitch, range(0.05, 4));
    f("loop", loop)("playOnAwake", playOnAwake);
    f.method("Play", &AudioSource::play).method("Stop", &AudioSource::stop);
}

VoiceSettings AudioSource::settings() const {
    return {volume * audio().volume(AudioSystem::kindOf(clip)), pitch, loop};
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) return;
    stop();
    if (clip.empty()) return;
    if (const AudioClip* c = audio().clip(clip)) voice_ = audio().backend().play(*c, settings());
    if (voice_ != 0) audio().track(*this);
}

void AudioSource::playDelayed(float seconds) {
    if (!isActiveAndEnabled()) return;
    stop();
    audio().playLater(*this, seconds);
}

void AudioSource::playOneShot(std::string_view clipName, float volumeScale) {
    if (!isActiveAndEnabled()) return;
    if (const AudioClip* c = audio().clip(clipName))
        audio().backend().play(
            *c,
            {volume * volumeScale * audio().volume(AudioSystem::kindOf(clipName)), pitch, false});
}

void AudioSource::stop() {
    // onDisable and onDestroy lead here too, and audio() needs an engine to ask.
    if (!Engine::exists()) return;
    // Comes before the voice check, since a source that is only waiting has voice 0.
    audio().cancelLater(*this);
    if (voice_ == 0) return;
    audio().backend().stop(voice_);
    audio().untrack(*this);
    voice_ = 0;
}

bool AudioSource::isPlaying() const {
    return (voice_ != 0 && audio().backend().isPlaying(voice_)) || audio().isWaiting(*this);
}

void AudioSource::setVolume(float v) {
    volume = v;
    refresh();
}

void AudioSource::refresh() {
    if (voice_ != 0) audio().backend().update(voice_, settings());
}

void AudioSource::setPitch(float p) {
    pitch = p;
    refresh();
}

}  // namespace sky
