#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace sky {

class AsyncLoad;
class Image;
class Slider;
class Text;

// The scene loader of a screen: loads the next scene in the background while the screen's
// loading panel shows the progress bar, the percentage and a row of images lighting up one
// after another. Callers show their loading panel first, then ask
// LoadingManager::instance->LoadLevel(name).
class LoadingManager : public Component {
public:
    inline static LoadingManager* instance = nullptr;

    std::vector<ComponentRef<Image>> loadingImages;
    ComponentRef<Slider> loadingBar;
    ComponentRef<Text> loadingText;

    static constexpr float kFirstLighting = 0.02f;
    static constexpr float kLightingPeriod = 2.0f;
    static constexpr float kImageStep = 0.5f;

    void describe(Fields& f) override;
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    // Hides every image and lights them again one by one.
    void StartLoading();
    // Starts loading the scene `name`; returns at once. The scene changes when the load is done.
    void LoadLevel(std::string name);
    // The routine behind LoadLevel, for callers that start it themselves.
    Routine LoadAsynchronously(std::string name);

    // The load's progress as the bar shows it: the engine reports up to 0.9 until it switches
    // scenes, so 0.9 is a full bar.
    static float barValue(float progress);
    // The percentage shown for a bar value: the nearest integer, an exact half to the even one.
    static int percentOf(float barValue);

private:
    Routine lightImages();
    void show(float progress);

    RoutineId lighting_ = 0;
    std::shared_ptr<AsyncLoad> load_;
    int shownPercent_ = -1;
};

}  // namespace sky
