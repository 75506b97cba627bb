#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/packages/car_input_mode.h"
#include "platform/time/routine.h"

namespace sky {

class AudioSource;
class Button;
class Slider;
class Text;

// The settings panel: graphics quality, difficulty, the control scheme, sound and music, and the
// effects and music volume sliders (0 to 100, beside the switches rather than instead). Every
// choice takes effect and is stored at once; cancel writes back the values stored when the panel
// was made, and shows and applies them again.
class GameSettingsManager : public Component {
public:
    ComponentRef<AudioSource> btnClick;
    std::vector<ObjectRef> controlsGlow;
    std::vector<ObjectRef> musicglow;
    std::vector<ObjectRef> soundsGlow;
    ComponentRef<Text> gfxText, difficulityText;
    ComponentRef<AudioSource> soundAudioSource;
    ComponentRef<AudioSource> musicAudioSource;
    ComponentRef<Button> leftGfxButton, rightGfxButton, leftDiffulityButton, rightDifficulityButton;
    ComponentRef<Slider> effectsVolumeSlider, musicVolumeSlider;

    static constexpr float kSoundOffDelay = 0.2f;

    void describe(Fields& f) override;
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onDestroy() override { storeVolumes(); }

    void SetGfxLeft();
    void SetGfxRight();
    void SetDifficulityLeft();
    void SetDifficulityRight();
    void SetControls(int index);
    void SetSound(int index);
    void SetMusic(int index);
    // Apply the slider's value at once; it is stored when the slider is let go.
    void SetEffectsVolume();
    void SetMusicVolume();
    void CancelSettings();
    void BtnClickSound();
    void CheckSettings();
    Routine wait();

    // "Low", "Medium" or "High" for 0, 1 or 2; nullptr otherwise.
    static const char* levelName(int value);
    // The stored scheme number applied as a panel start applies it; a number outside 0 to 3
    // leaves the scheme as it is.
    static void applyStartControls(int stored);

private:
    void stepGraphics(int by);
    void stepDifficulty(int by);
    static void applyControls(MobileController mode);
    void showOnly(const std::vector<ObjectRef>& glows, int index);
    void checkSound(int stored);
    void checkMusic(int stored);
    void checkVolumes();
    void storeVolumes();

    int difficulityValue = 0, gfxValue = 0, controlsValue = 0, soundsValue = 0, musicValue = 0;
    int tempValueofGraphics = 0, tempValueofDifficulity = 0;
    int controls_index = 0;
    int effectsVolumeValue = 0, musicVolumeValue = 0;  // stored at creation, for cancel
    bool volumesUnsaved_ = false;  // one write when a slider is let go, not one per drag step
    RoutineId soundOff_ = 0;
};

}  // namespace sky
