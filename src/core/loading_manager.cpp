/*
 * Loads a scene in the background and shows how far it has come. LoadLevel starts a routine that
 * polls the load once a frame and hands its progress to show. The row of images runs on its own
 * timer from onStart and says nothing about real progress. load_ outlasts the routine so that a
 * second request can be refused while the first is under way.
 */
#include "core/loading_manager.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace sky {

void LoadingManager::describe(Fields& f) {
    f("loadingImages", loadingImages)("loadingBar", loadingBar)("loadingText", loadingText);
    f.method("LoadLevel", &LoadingManager::LoadLevel);
    f.method("StartLoading", &LoadingManager::StartLoading);
}

void LoadingManager::onCreate() {
    instance = this;
}

void LoadingManager::onDestroy() {
    if (instance == this) instance = nullptr;
}

void LoadingManager::onStart() {
    invokeRepeating("StartLoading", &LoadingManager::StartLoading, kFirstLighting, kLightingPeriod);
}

void LoadingManager::StartLoading() {
    // The earlier pass must stop first, or it would go on lighting images that this one has just
    // hidden.
    stopRoutine(lighting_);
    for (const ComponentRef<Image>& image : loadingImages)
        if (image) image->gameObject().setActive(false);
    lighting_ = startRoutine(lightImages());
}

Routine LoadingManager::lightImages() {
    for (const ComponentRef<Image>& image : loadingImages) {
        // The wait comes before each image, so three images light 0.5, 1.0 and 1.5 s into a pass,
        // and the next pass begins at 2 s.
        co_await wait(kImageStep);
        if (image) image->gameObject().setActive(true);
    }
}

void LoadingManager::LoadLevel(std::string name) {
    startRoutine(LoadAsynchronously(std::move(name)));
}

Routine LoadingManager::LoadAsynchronously(std::string name) {
    // A second press while a scene is on its way would load it twice.
    if (load_ && !load_->isDone() && !load_->failed()) {
        logWarning("a scene is already loading; \"" + name + "\" is not loaded");
        co_return;
    }
    // The local pointer shares ownership, so the load stays alive across the frames this routine
    // waits.
    std::shared_ptr<AsyncLoad> load = Engine::current().scenes().loadAsync(name);
    load_ = load;
    // A failed load leaves the panel up, as the player last saw it.
    while (!load->isDone() && !load->failed()) {
        show(load->progress());
        co_await nextFrame();
    }
}

void LoadingManager::show(float progress) {
    const float bar = barValue(progress);
    if (Slider* slider = loadingBar.get()) slider->setValue(bar);
    const int percent = percentOf(bar);
    // The text is rebuilt only when the whole percentage changes. shownPercent_ starts at -1, so
    // the first 0 % is written too.
    if (percent == shownPercent_) return;
    shownPercent_ = percent;
    if (Text* text = loadingText.get()) text->text = std::to_string(percent) + " %";
}

float LoadingManager::barValue(float progress) {
    // A progress of 0.45 gives 0.5, and 0.95 is clamped to 1.
    return std::clamp(progress / 0.9f, 0.0f, 1.0f);
}

// std::nearbyint rounds in the default mode, to nearest with halves to even.
int LoadingManager::percentOf(float barValue) {
    // A bar value of 0.125 makes 12.5 and shows 12, while 0.375 makes 37.5 and shows 38.
    return int(std::nearbyint(barValue * 100.0f));
}

}  // namespace sky
