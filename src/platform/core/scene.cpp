#include "platform/core/scene.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/game_object.h"

namespace sky {

static std::uint32_t nextSceneId = 1;

Scene::Scene(std::string name)
    : name_(std::move(name)), id_(nextSceneId++), settings_(std::make_unique<nlohmann::json>()) {}

Scene::~Scene() = default;

GameObject& Scene::createRoot(std::string name) {
    auto object = std::make_unique<GameObject>(std::move(name));
    GameObject& ref = *object;
    addRoot(std::move(object));
    return ref;
}

void Scene::addRoot(std::unique_ptr<GameObject> object) {
    GameObject& o = *object;
    roots_.push_back(std::move(object));
    o.setScene(this);
    o.transform().invalidate();
    o.refreshActivation();
}

// Searched from the end: a scene ends by releasing its last root, again and again, and that
// must take constant time per root.
std::unique_ptr<GameObject> Scene::releaseRoot(GameObject& object) {
    auto it =
        std::find_if(roots_.rbegin(), roots_.rend(), [&](auto& r) { return r.get() == &object; });
    if (it == roots_.rend()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    roots_.erase(std::next(it).base());
    return owned;
}

GameObject* Scene::find(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    std::size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest =
        slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (auto& root : roots_)
        if (root->name() == first)
            if (GameObject* found = root->find(rest)) return found;
    return nullptr;
}

void Scene::setLive(bool live) {
    if (live_ == live) return;
    live_ = live;
    // A hook may move a root to another scene (a service that survives scene loads), so walk
    // the roots as they were; roots added meanwhile were activated as they came.
    std::vector<GameObject*> roots;
    roots.reserve(roots_.size());
    for (auto& root : roots_)
        roots.push_back(root.get());
    for (GameObject* root : roots)
        if (root->scene() == this) root->refreshActivation();
}

const nlohmann::json& Scene::settings() const {
    return *settings_;
}

void Scene::setSettings(const nlohmann::json& settings) {
    *settings_ = settings;
}

}  // namespace sky
