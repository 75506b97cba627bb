/*
 * Resolves scene names to files, turns the files into Scene objects and hands those to the engine.
 * The immediate route runs lookup, reading, building and the swap inside one call. The background
 * route queues a Job: the file is read through std::async, then switchIfReady, once per frame end,
 * builds a slice of the front job and swaps the scene one call after the build is complete. Both
 * routes meet in build() and share templates_, which the reader also uses. The AsyncLoad is shared
 * between the job and the caller, who watches progress through it.
 */
#include "platform/scene/scene_manager.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/core/scene.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_error.h"
#include "platform/time/background_work.h"

namespace sky {

namespace fs = std::filesystem;

// A background load moves through these members in order: reading is collected into doc, doc's
// nodes are moved into builder, and ready is set once builder has finished. A null doc means that
// the reader's result has not been taken yet.
struct SceneManager::Job {
    std::shared_ptr<AsyncLoad> load;
    std::future<SceneDocument> reading;
    std::unique_ptr<SceneDocument> doc;
    std::unique_ptr<SceneBuilder> builder;
    bool ready = false;
};

SceneManager::SceneManager(Engine& engine)
    : engine_(engine), templates_(engine.settings().assetsDir + "/templates") {}

// Defined here because Job is incomplete in the header. jobs_ is declared after templates_ and so
// is destroyed first; a future from std::async waits for its task when destroyed, so no reader
// still uses templates_ when that goes.
SceneManager::~SceneManager() = default;

std::string SceneManager::nameOfFile(const std::string& file) {
    return fs::path(file).stem().string();
}

namespace {

// A name too long for the file system, or a folder on the way that cannot be read, is no file.
bool isRegularFile(const std::string& path) {
    // The overload with an error code answers false on failure, where the other one would throw.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

}  // namespace

std::string SceneManager::sceneFile(std::string_view nameOrPath) const {
    std::string s(nameOrPath);
    if (s.empty()) return "";
    if (s.find('\0') != std::string::npos) return "";  // the file system would read less
    // A slash or a .json ending makes the text a path, used as it stands; otherwise "intro"
    // becomes assetsDir + "/scenes/intro.json".
    const bool isPath = s.find('/') != std::string::npos || s.ends_with(".json");
    if (isPath) return isRegularFile(s) ? s : "";
    if (s.find("..") != std::string::npos) return "";
    std::string file = engine_.settings().assetsDir + "/scenes/" + s + ".json";
    return isRegularFile(file) ? file : "";
}

std::vector<std::string> SceneManager::sceneNames() const {
    std::vector<std::string> names;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(engine_.settings().assetsDir + "/scenes", ec))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    // Directory iteration has no defined order, so the names are sorted to give the same list each
    // time.
    std::sort(names.begin(), names.end());
    return names;
}

// With a builder passed in, doc.nodes has already been moved into it and doc supplies just the
// name, file and settings. Without one, a local builder takes the nodes and lives until the roots
// have been moved into the scene.
std::unique_ptr<Scene> SceneManager::build(SceneDocument doc, SceneBuilder* partial) {
    std::unique_ptr<SceneBuilder> own;
    if (!partial) {
        own = std::make_unique<SceneBuilder>(engine_.types(), templates_, std::move(doc.nodes));
        partial = own.get();
    }
    partial->buildAll();
    partial->resolve(nullptr);
    auto scene = std::make_unique<Scene>(doc.name);
    scene->setFile(doc.file);
    scene->setSettings(doc.settings);
    for (auto& root : partial->takeRoots())
        scene->addRoot(std::move(root));
    return scene;
}

void SceneManager::validate(std::string_view nameOrPath) {
    std::string file = sceneFile(nameOrPath);
    if (file.empty()) throw SceneError("no scene named \"" + std::string(nameOrPath) + "\"");
    // The scene built here is dropped at once; what matters is whether a SceneError comes out on
    // the way.
    build(readSceneDocument(file, nameOfFile(file), templates_), nullptr);
}

void SceneManager::loadNow(std::string_view nameOrPath) {
    SKY_EXPECTS(!engine_.inFrame(),
                "a scene is swapped in during a frame: load it in the background");
    std::string file = sceneFile(nameOrPath);
    if (file.empty()) throw SceneError("no scene named \"" + std::string(nameOrPath) + "\"");
    // The new scene is fully built before replaceActiveScene is entered, so a SceneError leaves
    // the running scene in place.
    engine_.replaceActiveScene(
        build(readSceneDocument(file, nameOfFile(file), templates_), nullptr));
}

void SceneManager::loadNow(const nlohmann::json& doc, const std::string& name) {
    SKY_EXPECTS(!engine_.inFrame(),
                "a scene is swapped in during a frame: load it in the background");
    // There is no file behind this JSON, so the name is passed as the file as well.
    engine_.replaceActiveScene(build(sceneDocumentFrom(doc, name, name, templates_), nullptr));
}

std::shared_ptr<AsyncLoad> SceneManager::loadAsync(std::string_view name) {
    auto load = std::make_shared<AsyncLoad>(std::string(name));
    std::string file = sceneFile(name);
    if (file.empty()) {
        logError("Scene '" + std::string(name) + "' couldn't be loaded: there is no such scene");
        // No job is queued for a missing scene, so the caller gets a load that has already failed
        // and loading() is unaffected.
        load->failed_ = true;
        return load;
    }
    auto job = std::make_unique<Job>();
    job->load = load;
    TemplateLibrary* templates = &templates_;
    // The reader can outlive this call, so the lambda copies the two strings; templates points at
    // a member that outlasts the job.
    std::string sceneName = nameOfFile(file);
    // Reading and expanding the file is plain data work and runs off the main thread.
    job->reading = std::async(backgroundLaunch(), [file, sceneName, templates] {
        return readSceneDocument(file, sceneName, *templates);
    });
    jobs_.push_back(std::move(job));
    return load;
}

void SceneManager::advance(Job& job) {
    if (!job.doc) {
        // Headless runs wait for the reader so that they play out the same every time.
        if (engine_.settings().headless) job.reading.wait();
        // A deferred reader (no threads) reads the file now.
        if (job.reading.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) return;
        // get() may be called once per future, which the check on doc ensures. It also rethrows
        // here whatever the reader threw, so a SceneError reaches the catch in switchIfReady.
        job.doc = std::make_unique<SceneDocument>(job.reading.get());
        job.builder =
            std::make_unique<SceneBuilder>(engine_.types(), templates_, std::move(job.doc->nodes));
    }
    const bool built = job.builder->buildSome(buildBudgetPerFrame);
    // At least 1, so that a scene without objects doesn't divide by zero. With 400 of 1000 objects
    // built, progress is 0.9 * 400 / 1000 = 0.36.
    const std::size_t total = std::max<std::size_t>(job.builder->totalCount(), 1);
    job.load->progress_ = 0.9f * float(job.builder->builtCount()) / float(total);
    if (built) {
        job.builder->resolve(nullptr);
        job.load->progress_ = 0.9f;
        job.ready = true;
    }
}

// Works on the front job alone, so queued loads are built and switched to in the order they were
// requested, even if a later file is read sooner.
void SceneManager::switchIfReady() {
    if (jobs_.empty()) return;
    Job& job = *jobs_.front();
    try {
        if (!job.ready) {
            advance(job);
            return;  // a finished build switches at the end of the next frame
        }
        std::unique_ptr<Scene> scene = build(std::move(*job.doc), job.builder.get());
        // pop_front destroys the Job and leaves the reference job dangling, so the load is copied
        // out first. Popping before the swap also means that loading() no longer counts this job
        // while the engine replaces the scene.
        std::shared_ptr<AsyncLoad> load = job.load;
        jobs_.pop_front();
        engine_.replaceActiveScene(std::move(scene));
        load->progress_ = 1.0f;
        load->done_ = true;
    } catch (const SceneError& e) {
        logError(e.what());
        // The failure is recorded before pop_front frees the job; the next queued load gets its
        // turn at the following call.
        job.load->failed_ = true;
        jobs_.pop_front();
    }
}

}  // namespace sky
