#pragma once

#include <deque>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/scene_document.h"
#include "platform/scene/template_library.h"

namespace sky {

class Engine;
class Scene;
class SceneBuilder;

// A scene load under way. Progress rises to 0.9 while the scene is read and built; the switch
// happens at the end of the frame after that, and then the load is done.
class AsyncLoad {
public:
    explicit AsyncLoad(std::string sceneName) : sceneName_(std::move(sceneName)) {}
    const std::string& sceneName() const { return sceneName_; }
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }

private:
    friend class SceneManager;
    std::string sceneName_;
    float progress_ = 0.0f;
    bool done_ = false;
    bool failed_ = false;
};

// Finds scene files by name (assets/scenes/NAME.json) or path, and loads them: at once between
// frames, or in the background while the current scene keeps running.
class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    TemplateLibrary& templates() { return templates_; }

    // The file of a scene name or scene file path; empty when there is none.
    std::string sceneFile(std::string_view nameOrPath) const;
    // The names of the shipped scenes, sorted.
    std::vector<std::string> sceneNames() const;

    // Reads, builds and switches to a scene now: between frames only (start-up, tests), since the
    // running scene's objects go at once. Throws SceneError for a missing or broken scene.
    void loadNow(std::string_view nameOrPath);
    void loadNow(const nlohmann::json& doc, const std::string& name);
    // Starts a background load. A name with no scene logs an error; the returned load then
    // never finishes and the current scene keeps running.
    std::shared_ptr<AsyncLoad> loadAsync(std::string_view name);

    // Reads and builds a scene without running it; throws SceneError.
    void validate(std::string_view nameOrPath);

    // Frame end: advance background loads and switch when one is ready.
    void switchIfReady();
    bool loading() const { return !jobs_.empty(); }

    // Objects built per frame by a background load, so the running scene stays smooth.
    std::size_t buildBudgetPerFrame = 400;

private:
    struct Job;
    std::unique_ptr<Scene> build(SceneDocument doc, SceneBuilder* builder);
    void advance(Job& job);
    static std::string nameOfFile(const std::string& file);

    Engine& engine_;
    TemplateLibrary templates_;
    std::deque<std::unique_ptr<Job>> jobs_;
};

}  // namespace sky
