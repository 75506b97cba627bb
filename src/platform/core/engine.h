#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/dispatcher.h"
#include "platform/core/programmer_error.h"
#include "platform/time/delayed_calls.h"
#include "platform/time/routine.h"
#include "platform/time/time.h"

namespace sky {

class EngineSystem;
class GameObject;
class Component;
class Scene;
class SceneManager;
class TypeRegistry;
class Input;
class PhysicsWorld;
class PreferenceStore;
class RemoteSettings;
class DeviceServices;
class UiSystem;
class AudioSystem;
class TweenSystem;
class Renderer;

struct EngineSettings {
    std::string assetsDir;  // holds scenes/ and templates/
    std::string dataDir;    // the player's saves
    bool headless = true;
};

// The runtime that owns the running scene and runs frames in a fixed order: input, onStart of
// newcomers, physics steps, onUpdate, routines and delayed calls, tweens, onLateUpdate,
// removals, scene switch. One engine exists at a time; the game reaches it as Engine::current().
class Engine {
public:
    explicit Engine(EngineSettings settings);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    static Engine& current() {
        SKY_EXPECTS(current_, "the engine is reached outside a game: no Engine exists");
        return *current_;
    }
    static bool exists() { return current_ != nullptr; }

    const EngineSettings& settings() const { return settings_; }
    Time& time() { return time_; }
    RoutineScheduler& routines() { return routines_; }
    DelayedCalls& delayedCalls() { return delayedCalls_; }
    Dispatcher& dispatcher() { return dispatcher_; }
    TypeRegistry& types() { return *types_; }
    SceneManager& scenes() { return *scenes_; }
    Input& input() { return *input_; }
    PhysicsWorld& physics() { return *physics_; }
    PreferenceStore& prefs() { return *prefs_; }
    RemoteSettings& remoteSettings() { return *remoteSettings_; }
    DeviceServices& device() { return *device_; }
    UiSystem& ui() { return *ui_; }
    AudioSystem& audio() { return *audio_; }
    TweenSystem& tweens() { return *tweens_; }
    Renderer& renderer() { return *renderer_; }

    void addSystem(EngineSystem& system);
    void removeSystem(EngineSystem& system);

    // Runs one frame that lasted `unscaledDt` seconds of real (or simulated) time.
    void frame(float unscaledDt);
    long physicsStepCount() const { return physicsSteps_; }
    int maxPhysicsStepsPerFrame = 5;

    Scene& activeScene() { return *activeScene_; }
    Scene& persistentScene() { return *persistent_; }
    // Swaps in a built scene: the old one's objects are destroyed, the new one goes live.
    void replaceActiveScene(std::unique_ptr<Scene> scene);
    // Moves a root object to the scene that outlives scene loads.
    void keepAcrossScenes(GameObject& object);

    GameObject& createObject(std::string name);
    // Removal happens at the end of the frame.
    void destroy(GameObject& object);
    void destroy(Component& component);

    // An active object with the tag, or nullptr.
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    // A path from the root of the running scene (or of the persistent scene).
    GameObject* find(std::string_view path) const;

    // Starts a routine owned by the running scene rather than by an object: it outlives the
    // object that started it and ends with the scene.
    RoutineId startSceneRoutine(Routine routine);

    void notifyAppPause(bool paused);

    // The run loop ends after the current frame.
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Between frames: the game goes on after all, as when a player opens it again.
    void cancelQuit() { quitRequested_ = false; }
    // Between frames (start-up, tests) or inside one.
    bool inFrame() const { return inFrame_; }

private:
    void stepPhysics();
    void processRemovals();
    void destroyNow(GameObject& object);
    void endScene(Scene& scene);

    static Engine* current_;
    EngineSettings settings_;
    Time time_;
    RoutineScheduler routines_{time_};
    DelayedCalls delayedCalls_{time_};
    Dispatcher dispatcher_;
    std::unique_ptr<TypeRegistry> types_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<PreferenceStore> prefs_;
    std::unique_ptr<RemoteSettings> remoteSettings_;
    std::unique_ptr<DeviceServices> device_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<TweenSystem> tweens_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<EngineSystem*> systems_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> activeScene_;
    std::vector<Handle> doomedObjects_;
    std::vector<Handle> doomedComponents_;
    double physicsAccumulator_ = 0.0;
    long physicsSteps_ = 0;
    bool quitRequested_ = false;
    bool inFrame_ = false;
};

}  // namespace sky
