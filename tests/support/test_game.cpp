/*
 * Drives an engine by hand in fixed steps of a sixtieth of a second: a test loads a scene, feeds
 * input, runs frames and then inspects objects, sounds or log lines. Time passes only through
 * frames, which the other stepping methods call. Each game has its own data folder, but the logger
 * is shared by the process, so the constructor hooks into it and the destructor unhooks.
 */
#include "support/test_game.h"

#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/all_types.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/core/paths.h"
#include "platform/input/input.h"
#include "platform/prefs/preference_store.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/template_library.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/ui_system.h"

namespace sky::test {

namespace fs = std::filesystem;

std::string fixturePath(const std::string& file) {
    return std::string(SKYSHIFT_FIXTURES) + "/" + file;
}

// The process id keeps test programs running side by side apart, the counter the games within one.
// A folder left behind by an earlier process with the same id is emptied first.
static std::string freshDataDir() {
    static int counter = 0;
    fs::path dir = fs::temp_directory_path() / ("skyshift-test-" + std::to_string(::getpid()) +
                                                "-" + std::to_string(counter++));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

TestGame::TestGame(const std::string& assetsDir,
                   const std::function<void(const std::string&)>& prepareDataDir, bool headless)
    : dataDir_(freshDataDir()) {
    if (prepareDataDir) prepareDataDir(dataDir_);
    Logger::instance().setConsole(false);
    // Attached before the engine is built, so its start-up lines are caught too. A warning "low"
    // is stored as "warning: low", and lookups must include that prefix.
    listener_ = Logger::instance().addListener([this](LogLevel level, std::string_view line) {
        std::string prefix = level == LogLevel::Error     ? "error: "
                             : level == LogLevel::Warning ? "warning: "
                                                          : "";
        lines_.push_back(prefix + std::string(line));
    });
    EngineSettings settings;
    settings.assetsDir = assetsDir.empty() ? findAssetsDir() : assetsDir;
    settings.dataDir = dataDir_;
    settings.headless = headless;
    engine_ = std::make_unique<Engine>(settings);
    registerAllTypes(engine_->types());
}

TestGame::~TestGame() {
    // The engine goes first, while lines_ and the listener still exist to take what it logs on
    // closing, and before its data folder is deleted.
    engine_.reset();
    Logger::instance().removeListener(listener_);
    Logger::instance().setConsole(true);
    // With an error code a failed removal is ignored instead of throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(dataDir_, ec);
}

TypeRegistry& TestGame::types() {
    return engine_->types();
}

void TestGame::loadJson(std::string_view json, const std::string& name) {
    engine_->scenes().loadNow(parseJsonText(json, name), name);
}

void TestGame::loadFixture(const std::string& file) {
    engine_->scenes().loadNow(fixturePath(file));
}

void TestGame::playCareer(int level, int part, int balance) {
    PreferenceStore& prefs = engine_->prefs();
    // Stored before the load, so that whatever reads them as the scene starts finds these values.
    prefs.setInt("SelectedMode", 2);
    prefs.setInt("selectedLevelNumber", level);
    prefs.setInt("PartAttached", part);
    prefs.setInt("TotalEarning", balance);
    engine_->scenes().loadNow("Scifi Gameplay");
    frames(2);
}

void TestGame::frames(int n) {
    for (int i = 0; i < n; ++i)
        engine_->frame(kFrameTime);
}

void TestGame::seconds(double s) {
    // Rounds to the nearest frame: 1.3 s comes to just under 78 in floating point, and cutting it
    // off would run 77.
    frames(int(s / kFrameTime + 0.5));
}

GameObject& TestGame::find(std::string_view path) {
    GameObject* o = engine_->find(path);
    if (!o) failMissing(path);
    return *o;
}

// Shared by find and component, so the message covers both a missing object and one without the
// wanted component.
void TestGame::failMissing(std::string_view path) {
    throw std::runtime_error("the test scene has nothing usable at " + std::string(path));
}

// Runs no frame itself; the key stays down over the frames that follow until releaseKey.
void TestGame::holdKey(std::string_view name) {
    engine_->input().setHeld(name, true);
}
void TestGame::releaseKey(std::string_view name) {
    engine_->input().setHeld(name, false);
}

void TestGame::pressKey(std::string_view name) {
    engine_->input().tap(name);
    frames(2);
}

void TestGame::pointerDown(glm::vec2 at, int pointer) {
    engine_->ui().pointerDown(pointer, at);
    frames(1);
}

void TestGame::pointerMove(glm::vec2 at, int pointer) {
    engine_->ui().pointerMove(pointer, at);
    frames(1);
}

void TestGame::pointerUp(glm::vec2 at, int pointer) {
    engine_->ui().pointerUp(pointer, at);
    frames(1);
}

void TestGame::click(std::string_view path) {
    // Measured once, so the release lands where the press did even if the element moves in
    // between.
    std::optional<ScreenRect> rect = engine_->ui().screenRectOf(find(path));
    if (!rect) throw std::runtime_error(std::string(path) + " is not on a canvas");
    pointerDown(rect->centre());
    pointerUp(rect->centre());
}

NullAudioBackend& TestGame::sounds() {
    auto* recorder = dynamic_cast<NullAudioBackend*>(&engine_->audio().backend());
    if (!recorder) throw std::runtime_error("the game is not using the recording sound backend");
    return *recorder;
}

bool TestGame::logged(std::string_view line) const {
    return countLogged(line) > 0;
}

int TestGame::countLogged(std::string_view line) const {
    int n = 0;
    // Compares whole lines, not parts of them, and counts repeats separately.
    for (const std::string& l : lines_)
        n += l == line;
    return n;
}

}  // namespace sky::test
