#include "app/app.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "app/all_types.h"
#include "app/autoplay.h"
#include "app/clumsy_thumb.h"
#include "app/command_line.h"
#include "app/input_script.h"
#include "app/layout_check.h"
#include "app/monkey.h"
#include "core/preference_keys.h"
#include "core/sound_volumes.h"
#include "menus/game_settings_manager.h"
#include "platform/core/engine.h"
#include "platform/core/logger.h"
#include "platform/core/paths.h"
#include "platform/core/scene.h"
#include "platform/device/device_services.h"
#include "platform/input/device_tilt.h"
#include "platform/prefs/pref_value.h"
#include "platform/prefs/preference_store.h"
#include "platform/prefs/remote_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/screenshot.h"
#include "platform/render/window.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/type_listing.h"
#include "platform/time/main_loop.h"
#include "platform/ui/ui_system.h"
#include "promo/promo_panel_handler.h"

namespace sky {

namespace {

constexpr float kHeadlessFrameTime = 1.0f / 60.0f;
// A stall (a dragged window, a breakpoint) counts as one long frame, not a leap through time.
constexpr float kMaxFrameTime = 0.1f;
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

int listTypes(Engine& engine) {
    try {
        std::printf("%s", listComponentTypes(engine.types(), engine.scenes()).c_str());
        return 0;
    } catch (const SceneError& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
}

long framesToRun(const CommandLine& options) {
    if (options.frames) return *options.frames;
    if (options.seconds) return std::lround(*options.seconds / kHeadlessFrameTime);
    return -1;  // until the game quits
}

void logRunTotals(Engine& engine) {
    logInfo("ran " + std::to_string(engine.time().frameCount()) + " frames and " +
            std::to_string(engine.physicsStepCount()) + " physics steps");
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

// Every line reads back through --set-pref.
void printPreferences(const PreferenceStore& store) {
    const std::string lines = formatPreferences(store);
    std::fwrite(lines.data(), 1, lines.size(), stdout);
}

// The terminal gets warnings and errors (everything with --verbose), the log file every line.
bool startLog(const CommandLine& options) {
    Logger& log = Logger::instance();
    log.setConsoleLevel(options.verbose ? LogLevel::Debug : LogLevel::Warning);
    routeLibraryLogs();
    if (options.logFile.empty() || log.openFile(options.logFile)) return true;
    std::fprintf(stderr, "skyshift: cannot write the log file %s: %s\n", options.logFile.c_str(),
                 std::strerror(errno));
    return false;
}

// A screenshot that cannot be written is found before the run, not after it.
bool screenshotFolderExists(const std::string& file) {
    if (file.empty()) return true;
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    std::error_code ec;
    if (folder.empty() || std::filesystem::is_directory(folder, ec)) return true;
    std::fprintf(stderr, "skyshift: cannot write the screenshot %s: the folder %s does not exist\n",
                 file.c_str(), folder.c_str());
    return false;
}

// Script screenshots show the frame as it is when the step comes: a headless run draws it in a
// hidden context of its own, a window draws it again at the window's size.
std::unique_ptr<InputScript> startScript(Engine& engine, const CommandLine& options,
                                         std::vector<ScriptStep> steps) {
    InputScript::Hooks hooks;
    const bool headless = options.headless;
    const int width = options.width, height = options.height;
    hooks.screenshot = [&engine, headless, width, height](const std::string& file) {
        Renderer& renderer = engine.renderer();
        if (headless) return screenshotOffscreen(renderer, file, width, height);
        const glm::vec2 size = engine.ui().screenSize();
        renderer.draw(int(size.x), int(size.y));
        return saveScreenshot(renderer, file);
    };
    hooks.printPrefs = [&engine] { printPreferences(engine.prefs()); };
    auto script = std::make_unique<InputScript>(engine, options.script, std::move(steps), hooks);
    engine.addSystem(*script);
    return script;
}

// Everything a run uses, on the heap: in a browser the frames run after main has returned.
struct Run {
    explicit Run(CommandLine commandLine) : options(std::move(commandLine)) {}

    const CommandLine options;
    // The bot and the script outlive the engine, which calls on its systems until it is gone.
    std::unique_ptr<AutoplayBot> bot;
    std::unique_ptr<ClumsyThumb> clumsyThumb;  // --bot clumsy: the bot's other thumb
    std::unique_ptr<InputScript> inputScript;
    std::unique_ptr<Monkey> monkey;
    std::unique_ptr<Engine> engine;
    // A windowed run's window, closed before the engine goes.
    std::unique_ptr<Window> window;
    long framesRun = 0;
    std::chrono::steady_clock::time_point lastFrame;
};

// A random player's game that quits is opened again at its first scene.
bool quitForGood(Run& run) {
    if (!run.engine->quitRequested()) return false;
    const std::string first = !run.options.scene.empty() ? run.options.scene : kFirstScene;
    return !run.monkey || !run.monkey->reopen(first);
}

bool headlessFrame(Run& run) {
    const long frames = framesToRun(run.options);
    if ((frames >= 0 && run.framesRun >= frames) || quitForGood(run)) return false;
    run.engine->frame(kHeadlessFrameTime);
    ++run.framesRun;
    return true;
}

int finishHeadless(Run& run) {
    Engine& engine = *run.engine;
    logRunTotals(engine);
    const CommandLine& options = run.options;
    if (!options.screenshot.empty() &&
        !screenshotOffscreen(engine.renderer(), options.screenshot, options.width, options.height))
        return 1;
    return 0;
}

// Whether a windowed run has reached its --frames or --seconds.
bool runOver(Engine& engine, const CommandLine& options) {
    if (options.frames) return engine.time().frameCount() >= *options.frames;
    if (options.seconds) return engine.time().unscaledTime() >= *options.seconds - 1e-6;
    return false;
}

void drawFrame(Engine& engine, Window& window) {
    int width = 0, height = 0;
    window.drawableSize(width, height);
    engine.renderer().draw(width, height);
}

bool openWindow(Run& run) {
    WindowOptions windowOptions;
    windowOptions.width = run.options.width;
    windowOptions.height = run.options.height;
    std::string error;
    run.window = Window::open(windowOptions, error);
    if (!run.window) {
        std::fprintf(stderr, "skyshift: cannot open the game window: %s (try --headless)\n",
                     error.c_str());
        return false;
    }
    if (!run.engine->renderer().startDrawing(run.window->flavour(), error)) {
        std::fprintf(stderr, "skyshift: cannot draw: %s\n", error.c_str());
        run.window.reset();
        return false;
    }
    run.lastFrame = std::chrono::steady_clock::now();
    // A phone's tilt steers the game its window shows.
    listenToDeviceTilt(&run.engine->input());
    return true;
}

bool windowFrame(Run& run) {
    Engine& engine = *run.engine;
    Window& window = *run.window;
    if (quitForGood(run) || runOver(engine, run.options)) return false;
    // The UI lays out for the window as it is now, and pointers arrive in its pixels.
    int width = 0, height = 0;
    window.drawableSize(width, height);
    engine.ui().setScreenSize({float(width), float(height)});
    WindowEvents events = window.pollEvents(engine.input(), engine.ui());
    if (events.quit) return false;
    if (events.paused) engine.notifyAppPause(*events.paused);
    const auto now = std::chrono::steady_clock::now();
    float dt = std::min(std::chrono::duration<float>(now - run.lastFrame).count(), kMaxFrameTime);
    run.lastFrame = now;
    engine.frame(dt);
    drawFrame(engine, window);
    if (events.screenshot && ensureDir(engine.settings().dataDir))
        saveScreenshot(engine.renderer(), screenshotFileName(engine.settings().dataDir));
    window.swap();
    return true;
}

int finishWindowed(Run& run) {
    Engine& engine = *run.engine;
    logRunTotals(engine);
    int status = 0;
    if (!run.options.screenshot.empty()) {
        // The shown frame's buffer is gone after the swap: draw the same state once more to
        // read it.
        drawFrame(engine, *run.window);
        status = saveScreenshot(engine.renderer(), run.options.screenshot) ? 0 : 1;
    }
    listenToDeviceTilt(nullptr);
    engine.renderer().stopDrawing();
    run.window.reset();
    return status;
}

bool runFrame(Run& run) {
    return run.options.headless ? headlessFrame(run) : windowFrame(run);
}

// What a run reports once it is over: the script's and the bot's verdicts, the scene and the
// preferences it asked to see.
int reportRun(Run& run, int status) {
    if (run.inputScript) {
        run.inputScript->runEnded();
        if (status == 0) status = run.inputScript->exitStatus();
    }
    if (run.monkey) {
        run.monkey->runEnded();
        if (status == 0) status = run.monkey->exitStatus();
    }
    if (run.clumsyThumb) run.clumsyThumb->release();
    if (run.bot) {
        run.bot->giveUp("the run ended before " + run.bot->plan().goal() + " did");
        if (status == 0) status = run.bot->exitStatus();
    }
    Engine& engine = *run.engine;
    if (run.options.printScene) std::printf("scene: %s\n", engine.activeScene().name().c_str());
    if (run.options.printPrefs) printPreferences(engine.prefs());
    return status;
}

int finishRun(Run& run) {
    return reportRun(run, run.options.headless ? finishHeadless(run) : finishWindowed(run));
}

// Everything before the first frame. An exit status when the run ends here (a tool's answer, a
// failure), nothing when its frames are to run.
std::optional<int> startRun(Run& run, ScriptParse script) {
    const CommandLine& options = run.options;
    EngineSettings settings;
    settings.assetsDir = findAssetsDir();
    // Without its scenes the game can show nothing; say where they were looked for.
    if (std::error_code ec; !std::filesystem::is_directory(settings.assetsDir, ec)) {
        std::fprintf(stderr, "skyshift: the game's files are missing: no folder %s\n",
                     settings.assetsDir.c_str());
        return 1;
    }
    settings.dataDir = options.dataDir.empty() ? defaultDataDir() : options.dataDir;
    // A data folder that cannot be made (a file's name, a name too long) is the player's typing
    // error; running on would save nothing and say so only in the log.
    if (!ensureDir(settings.dataDir)) return 1;
    // Checking scene files needs no window and no sound device.
    settings.headless = options.headless || options.validateScenes || options.listTypes;
    run.engine = std::make_unique<Engine>(settings);
    Engine& engine = *run.engine;
    registerAllTypes(engine.types());
    if (!options.platform.empty())
        engine.device().setPlatform(*DeviceServices::parsePlatform(options.platform));
    SelfCrossPromotionHandler::configFileUrlOverride = options.promoUrl;
    NativeAdsHandler::configFileUrlOverride = options.nativeAdsUrl;
    for (const auto& [key, value] : options.adFill)
        engine.remoteSettings().setNumber(key, value);
    // Headless, the UI lays out for the screenshot's size; a window sets its own each frame.
    engine.ui().setScreenSize({float(options.width), float(options.height)});
    if (const auto& inset = options.safeArea)
        engine.device().setSafeAreaInsets({(*inset)[0], (*inset)[1], (*inset)[2], (*inset)[3]});

    if (options.validateScenes) return validateScenes(engine, options);
    if (options.listTypes) return listTypes(engine);

    applyPreferences(engine.prefs(), options);
    // A run that starts past the menus (--scene) rides with the stored control scheme, as the
    // main menu's settings panel would have set it.
    GameSettingsManager::applyStartControls(engine.prefs().getInt(prefkeys::Controls, 0));
    soundvolumes::applyStored(engine.prefs(), engine.audio());
    if (!options.autoplay.empty()) {
        AutoplayPlan plan = *AutoplayPlan::parse(options.autoplay);
        plan.noiseSeed = options.botNoise;
        if (!options.bot.empty()) plan.variant = *AutoplayPlan::parseVariant(options.bot);
        plan.holdSeconds = options.hold.value_or(0.0);
        run.bot = std::make_unique<AutoplayBot>(engine, plan);
        // Without --scene the bot walks the menus from the splash.
        if (options.scene == AutoplayBot::sceneToPlay()) run.bot->prepare();
        engine.addSystem(*run.bot);
        if (plan.variant == BotVariant::Clumsy) {
            run.clumsyThumb = std::make_unique<ClumsyThumb>(engine, options.botNoise.value_or(0));
            engine.addSystem(*run.clumsyThumb);
        }
    }
    if (!options.script.empty())
        run.inputScript = startScript(engine, options, std::move(script.steps));
    if (options.monkey) {
        run.monkey = std::make_unique<Monkey>(engine, *options.monkey);
        engine.addSystem(*run.monkey);
    }
    const std::string first = !options.scene.empty() ? options.scene : kFirstScene;
    try {
        engine.scenes().loadNow(first);
    } catch (const SceneError& e) {
        std::fprintf(stderr, "skyshift: %s\n", e.what());
        return 1;
    }
    if (!options.headless && !openWindow(run)) return reportRun(run, 1);
    return std::nullopt;
}

// The size given, or every size of the table; a safe area given applies to each.
std::vector<LayoutSize> layoutSizesAsked(const CommandLine& options) {
    std::vector<LayoutSize> sizes;
    if (options.sizeGiven)
        sizes.push_back({options.width, options.height, {}});
    else
        sizes = layoutSizes();
    if (const auto& inset = options.safeArea)
        for (LayoutSize& size : sizes)
            size.inset = {(*inset)[0], (*inset)[1], (*inset)[2], (*inset)[3]};
    return sizes;
}

// Everything before the run: the command line, the log, the script, the engine and the first
// scene. An exit status when the program ends there (a bad option, --help, a tool's answer, a
// failure), nothing when the run's frames are to come.
std::optional<int> prepareRun(const std::vector<std::string>& args, std::shared_ptr<Run>& run) {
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
    if (options.version) {
        std::printf("%s\n", versionLine().c_str());
        return 0;
    }
    if (!startLog(options) || !screenshotFolderExists(options.screenshot)) return 1;
    if (options.checkLayout) return runLayoutCheck(layoutSizesAsked(options), options.layoutScreen);
    ScriptParse script;
    if (!options.script.empty()) {
        script = loadInputScript(options.script);
        if (!script.error.empty()) {
            std::fprintf(stderr, "skyshift: script %s\n", script.error.c_str());
            return 1;
        }
    }
    run = std::make_shared<Run>(std::move(parsed.options));
    return startRun(*run, std::move(script));
}

}  // namespace

int runApp(const std::vector<std::string>& args) {
    std::shared_ptr<Run> run;
    // A program that ends before its first frame still ends through the loop, so that a
    // browser's page hears its status as well.
    if (std::optional<int> status = prepareRun(args, run))
        return runMainLoop([] { return false; }, [code = *status] { return code; });
    return runMainLoop([run] { return runFrame(*run); }, [run] { return finishRun(*run); });
}

}  // namespace sky
