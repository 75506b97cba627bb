/*
 * Owns the game's subsystems and scenes and runs a frame as a fixed series of passes over them.
 * frame drives the dispatcher, the schedulers and the registered systems in turn, with stepPhysics
 * running zero or more fixed steps inside it. destroy only queues handles, which processRemovals
 * carries out after the late updates, while a scene change goes through endScene, which destroys
 * at once. Two scenes are held, one replaced on a scene change and one that lasts as long as the
 * engine; searches look in the replaceable one first.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <filesystem>

#include "platform/anim/tween_system.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine_system.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/core/scene.h"
#include "platform/device/device_services.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/preference_store.h"
#include "platform/prefs/remote_settings.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/ui_system.h"

namespace sky {

Engine* Engine::current_ = nullptr;

// Built on first use and shared by the whole program rather than owned by an engine, so handles
// can be looked up or removed when no engine exists.
HandleTable<GameObject>& objectTable() {
    static HandleTable<GameObject> table;
    return table;
}

HandleTable<Component>& componentTable() {
    static HandleTable<Component> table;
    return table;
}

ObjectRef::ObjectRef(GameObject* object) {
    if (object != nullptr) handle_ = object->handle();
}

Engine::Engine(EngineSettings settings) : settings_(std::move(settings)) {
    // A second engine would take over Engine::current(), and the first one's end would clear it.
    SKY_EXPECTS(!current_, "a second engine is made while one exists");
    // Set before the subsystems are made, so their constructors can already reach the engine, but
    // only the members built so far.
    current_ = this;
    types_ = std::make_unique<TypeRegistry>();
    input_ = std::make_unique<Input>();
    if (!settings_.dataDir.empty())
        input_->bindings().load(
            (std::filesystem::path(settings_.dataDir) / "bindings.json").string());
    physics_ = std::make_unique<PhysicsWorld>();
    prefs_ = std::make_unique<PreferenceStore>(settings_.dataDir);
    remoteSettings_ = std::make_unique<RemoteSettings>(settings_.dataDir);
    device_ = std::make_unique<DeviceServices>(settings_.headless);
    renderer_ = std::make_unique<Renderer>();
    scenes_ = std::make_unique<SceneManager>(*this);
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
    persistent_->setLive(true);
    activeScene_ = std::make_unique<Scene>("Empty");
    activeScene_->setLive(true);
    ui_ = std::make_unique<UiSystem>();
    audio_ = std::make_unique<AudioSystem>(time_, settings_.assetsDir,
                                           AudioSystem::makeBackend(settings_.headless));
    tweens_ = std::make_unique<TweenSystem>(time_);
    // Pointer input first, so a touch button held this frame reads as held this frame.
    addSystem(*ui_);
    addSystem(*input_);
    addSystem(*physics_);
    addSystem(*tweens_);
    addSystem(*audio_);
    addSystem(*renderer_);
}

Engine::~Engine() {
    // Both scenes end while the subsystems and current_ are still there, because disabling a
    // component goes through Engine::current(). current_ is cleared last for the same reason.
    endScene(*activeScene_);
    endScene(*persistent_);
    scenes_.reset();
    activeScene_.reset();
    persistent_.reset();
    current_ = nullptr;
}

void Engine::addSystem(EngineSystem& system) {
    systems_.push_back(&system);
}

void Engine::removeSystem(EngineSystem& system) {
    std::erase(systems_, &system);
}

void Engine::frame(float unscaledDt) {
    SKY_EXPECTS(!inFrame_, "a frame is run from inside a frame");
    inFrame_ = true;
    struct FrameMark {
        bool& inFrame;
        ~FrameMark() { inFrame = false; }  // also when a hook throws
    } mark{inFrame_};
    time_.beginFrame(unscaledDt);
    for (EngineSystem* s : systems_)
        s->beginFrame();
    dispatcher_.runStarts();
    stepPhysics();
    dispatcher_.runUpdates();
    routines_.runDue();
    delayedCalls_.runDue();
    for (EngineSystem* s : systems_)
        s->afterRoutines();
    dispatcher_.runLateUpdates();
    // Doomed objects and components stay in place until here, so a hook that destroys its own
    // object can finish running.
    processRemovals();
    scenes_->switchIfReady();
    for (EngineSystem* s : systems_)
        s->endFrame();
    time_.endFrame();
}

// Whole fixed steps of scaled time; a slow frame runs a few at most so it cannot spiral.
void Engine::stepPhysics() {
    const float step = time_.fixedDeltaTime;
    if (step <= 0) return;
    physicsAccumulator_ += double(time_.deltaTime());
    int steps = 0;
    // The 1e-7 lets a sum that rounding left just short of a step count as one. With a step of
    // 0.02, 0.05 seconds give two steps and leave 0.01 for the next frame.
    while (physicsAccumulator_ >= step - 1e-7 && steps < maxPhysicsStepsPerFrame) {
        physicsAccumulator_ -= step;
        ++steps;
        ++physicsSteps_;
        time_.setInPhysicsStep(true);
        dispatcher_.runPhysicsSteps();
        for (EngineSystem* s : systems_)
            s->physicsStep(step);
        time_.setInPhysicsStep(false);
    }
    // At the limit the backlog is dropped: with a step of 0.02 and a limit of 5, 0.3 seconds run
    // 0.1 and lose 0.2. A slightly negative rest from the tolerance is kept.
    if (steps == maxPhysicsStepsPerFrame) physicsAccumulator_ = std::min(physicsAccumulator_, 0.0);
}

void Engine::replaceActiveScene(std::unique_ptr<Scene> scene) {
    // The old scene is still the active one while its objects' destroy hooks run.
    endScene(*activeScene_);
    activeScene_ = std::move(scene);
    activeScene_->setLive(true);
    for (EngineSystem* s : systems_)
        s->sceneStarted(*activeScene_);
}

void Engine::endScene(Scene& scene) {
    for (EngineSystem* s : systems_)
        s->sceneEnding(scene);
    routines_.stopScope(scene.id());
    // The count is read again on each turn, so roots that destroy hooks add to this scene are
    // removed too.
    while (scene.rootCount() > 0)
        destroyNow(*scene.root(scene.rootCount() - 1));
}

void Engine::keepAcrossScenes(GameObject& object) {
    if (object.scene() == persistent_.get()) return;
    // releaseRoot hands over root objects, so a child leaves its parent first.
    if (object.parent()) object.setParent(nullptr);
    std::unique_ptr<GameObject> owned = object.scene()->releaseRoot(object);
    persistent_->addRoot(std::move(owned));
}

GameObject& Engine::createObject(std::string name) {
    return activeScene_->createRoot(std::move(name));
}

void Engine::destroy(GameObject& object) {
    if (object.destroyPending()) return;
    object.markDestroyPending();
    doomedObjects_.push_back(object.handle());
}

void Engine::destroy(Component& component) {
    // No mark is set here. Handles rather than pointers are queued, so an entry whose component is
    // gone by the time processRemovals reaches it is skipped.
    doomedComponents_.push_back(component.handle());
}

void Engine::processRemovals() {
    // Hooks run during removal may doom more; loop until nothing is left.
    while (!doomedComponents_.empty() || !doomedObjects_.empty()) {
        // The queue is moved out because hooks may call destroy, which would grow the vector being
        // walked. Components go before objects, so one whose object is doomed in the same round is
        // detached while that object still exists.
        std::vector<Handle> components = std::move(doomedComponents_);
        doomedComponents_.clear();
        for (Handle h : components) {
            Component* c = componentTable().get(h);
            if (!c) continue;
            GameObject& owner = c->gameObject();
            delayedCalls_.cancelAll(h);
            routines_.stopOwnedBy(h);
            c->beginDestroy();
            owner.detachComponent(*c);
        }
        std::vector<Handle> objects = std::move(doomedObjects_);
        doomedObjects_.clear();
        for (Handle h : objects)
            if (GameObject* o = objectTable().get(h)) destroyNow(*o);
    }
}

void Engine::destroyNow(GameObject& object) {
    object.beginDestroy();
    if (GameObject* parent = object.parent()) {
        parent->detachChild(object);
    } else if (Scene* scene = object.scene()) {
        // The returned owner is dropped at once, which deletes the object.
        scene->releaseRoot(object);
    }
}

static void collectWithTag(GameObject& o, std::string_view tag, std::vector<GameObject*>& out,
                           bool firstOnly) {
    // An inactive object hides its whole subtree, tagged children included.
    if (!o.activeInHierarchy()) return;
    if (o.compareTag(tag)) {
        out.push_back(&o);
        if (firstOnly) return;
    }
    for (std::size_t i = 0; i < o.childCount() && !(firstOnly && !out.empty()); ++i)
        collectWithTag(*o.child(i), tag, out, firstOnly);
}

static std::vector<GameObject*> searchTag(const Scene& a, const Scene& b, std::string_view tag,
                                          bool firstOnly) {
    std::vector<GameObject*> found;
    for (const Scene* s : {&a, &b})
        for (std::size_t i = 0; i < s->rootCount() && !(firstOnly && !found.empty()); ++i)
            collectWithTag(*s->root(i), tag, found, firstOnly);
    return found;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    auto found = searchTag(*activeScene_, *persistent_, tag, true);
    return found.empty() ? nullptr : found.front();
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
    return searchTag(*activeScene_, *persistent_, tag, false);
}

GameObject* Engine::find(std::string_view path) const {
    if (GameObject* o = activeScene_->find(path)) return o;
    return persistent_->find(path);
}

RoutineId Engine::startSceneRoutine(Routine routine) {
    // The empty handle means no owning component; the scene's id is the scope that endScene stops.
    return routines_.start(std::move(routine), Handle{}, activeScene_->id());
}

void Engine::notifyAppPause(bool paused) {
    for (const Scene* s : {persistent_.get(), activeScene_.get()}) {
        std::vector<ComponentRefBase> targets;
        for (std::size_t i = 0; i < s->rootCount(); ++i) {
            // Collected first: a pause handler may change the hierarchy.
            std::vector<GameObject*> stack{s->root(i)};
            while (!stack.empty()) {
                GameObject* o = stack.back();
                stack.pop_back();
                for (std::size_t k = 0; k < o->componentCount(); ++k) {
                    ComponentRefBase ref;
                    ref.setHandle(o->component(k)->handle());
                    targets.push_back(ref);
                }
                for (std::size_t k = 0; k < o->childCount(); ++k)
                    stack.push_back(o->child(k));
            }
        }
        // Each handle is looked up just before its call, so a component that an earlier handler
        // destroyed or disabled is skipped. The active scene is collected only after the
        // persistent scene's handlers have run.
        for (const ComponentRefBase& ref : targets)
            if (Component* c = ref.getComponent(); c && c->isActiveAndEnabled())
                c->onAppPause(paused);
    }
}

}  // namespace sky
