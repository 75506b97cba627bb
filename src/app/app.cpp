#include "app/app.h"

#include <cmath>
#include <cstdio>

#include "app/all_types.h"
#include "app/command_line.h"
#include "platform/core/engine.h"
#include "platform/core/logger.h"
#include "platform/core/paths.h"
#include "platform/core/scene.h"
#include "platform/device/device_services.h"
#include "platform/prefs/preference_store.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_manager.h"

namespace sky {

namespace {

constexpr float kHeadlessFrameTime = 1.0f / 60.0f;
constexpr const char* kFirstScene = "Splash";

int validateScenes(Engine& engine, const CommandLine& options) {
    std::vector<std::string> scenes =
        options.scene.empty() ? engine.scenes().sceneNames() : std::vector{options.scene};
    int broken = 0;
    for (const std::string& scene : scenes) {
        try {
            engine.scenes().validate(scene);
            std::printf("ok: %s\n", scene.c_str());
        } catch (const SceneError& e) {
            std::fprintf(stderr, "error: %s\n", e.what());
            ++broken;
        }
    }
    if (broken) std::fprintf(stderr, "%d of %zu scenes are broken\n", broken, scenes.size());
    return broken ? 1 : 0;
}

long framesToRun(const CommandLine& options) {
    if (options.frames) return *options.frames;
    if (options.seconds) return std::lround(*options.seconds / kHeadlessFrameTime);
    return -1;  // until the game quits
}

int runHeadless(Engine& engine, long frames) {
    for (long i = 0; (frames < 0 || i < frames) && !engine.quitRequested(); ++i)
        engine.frame(kHeadlessFrameTime);
    logInfo("ran " + std::to_string(engine.time().frameCount()) + " frames and " +
            std::to_string(engine.physicsStepCount()) + " physics steps");
    return 0;
}

void applyPreferences(PreferenceStore& store, const CommandLine& options) {
    for (const auto& [key, value] : options.setPrefs) {
        if (const int* n = std::get_if<int>(&value)) {
            store.setInt(key, *n);
        } else {
            store.setString(key, std::get<std::string>(value));
        }
    }
}

// Texts are printed in double quotes, as --set-pref takes them.
void printPreferences(const PreferenceStore& store) {
    store.forEachSorted([](const std::string& key, const PreferenceStore::Value& value) {
        if (const int* n = std::get_if<int>(&value)) {
            std::printf("%s=%d\n", key.c_str(), *n);
        } else {
            std::printf("%s=\"%s\"\n", key.c_str(), std::get<std::string>(value).c_str());
        }
    });
}

}  // namespace

int runApp(const std::vector<std::string>& args) {
    CommandLineResult parsed = parseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "skyshift: %s\n\n%s", parsed.error.c_str(), usage().c_str());
        return 2;
    }
    const CommandLine& options = parsed.options;
    if (options.help) {
        std::printf("%s", usage().c_str());
        return 0;
    }
    if (!options.logFile.empty() && !Logger::instance().openFile(options.logFile)) {
        std::fprintf(stderr, "skyshift: cannot write the log file %s\n", options.logFile.c_str());
        return 2;
    }

    EngineSettings settings;
    settings.assetsDir = findAssetsDir();
    settings.dataDir = options.dataDir.empty() ? defaultDataDir() : options.dataDir;
    settings.headless = true;
    Engine engine(settings);
    registerAllTypes(engine.types());
    if (!options.platform.empty())
        engine.device().setPlatform(*DeviceServices::parsePlatform(options.platform));

    if (options.validateScenes) return validateScenes(engine, options);

    if (!options.headless)
        logInfo("this build draws nothing yet: the window arrives with the renderer; running headless");

    applyPreferences(engine.prefs(), options);
    const std::string first = options.scene.empty() ? kFirstScene : options.scene;
    try {
        engine.scenes().loadNow(first);
    } catch (const SceneError& e) {
        std::fprintf(stderr, "skyshift: %s\n", e.what());
        return 1;
    }

    int status = runHeadless(engine, framesToRun(options));
    if (options.printScene) std::printf("scene: %s\n", engine.activeScene().name().c_str());
    if (options.printPrefs) printPreferences(engine.prefs());
    return status;
}

}  // namespace sky
