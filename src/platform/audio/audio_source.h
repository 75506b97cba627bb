#pragma once

#include <string>
#include <string_view>

#include "platform/audio/audio_backend.h"
#include "platform/core/component.h"

namespace sky {

struct AudioClip;

// Plays a clip on its object. With playOnAwake it starts whenever it becomes enabled and
// active; it stops when its object is hidden or it is disabled, and cannot play meanwhile.
// The fields are read when it starts; setVolume and setPitch also change a sound that plays.
// What it plays sounds at its volume times the player's volume of the clip's kind (music or
// effects).
class AudioSource : public Component {
public:
    std::string clip;  // a clip name, see AudioSystem
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = true;

    void play();
    // Starts after `seconds` of game time; playing again or stopping replaces the wait.
    void playDelayed(float seconds);
    // Plays a clip once over whatever this source plays, at volume × volumeScale.
    void playOneShot(std::string_view clipName, float volumeScale = 1.0f);
    void stop();
    bool isPlaying() const;

    void setClip(std::string_view name) { clip = std::string(name); }
    void setVolume(float v);
    void setPitch(float p);
    // Hands a playing voice the volume of its kind of sound again.
    void refresh();

    void describe(Fields& f) override;
    void onEnable() override;
    void onDisable() override { stop(); }
    void onDestroy() override { stop(); }

private:
    VoiceSettings settings() const;
    VoiceId voice_ = 0;
};

}  // namespace sky
