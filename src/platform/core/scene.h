#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace sky {

class GameObject;

// One loaded scene: its root objects and the scene-wide settings from its file (fog, sky …).
// Objects run their hooks only while their scene is live.
class Scene {
public:
    explicit Scene(std::string name);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }
    std::uint32_t id() const { return id_; }
    const std::string& file() const { return file_; }
    void setFile(std::string file) { file_ = std::move(file); }

    GameObject& createRoot(std::string name);
    void addRoot(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> releaseRoot(GameObject& object);
    std::size_t rootCount() const { return roots_.size(); }
    GameObject* root(std::size_t i) const { return roots_[i].get(); }

    // A path of names from the scene root ("Canvas/PausePanel/Resume"), inactive objects included.
    GameObject* find(std::string_view path) const;

    bool isLive() const { return live_; }
    // Going live activates every object (onCreate, onEnable); leaving it deactivates them.
    void setLive(bool live);

    const nlohmann::json& settings() const;
    void setSettings(const nlohmann::json& settings);

private:
    std::string name_;
    std::string file_;
    std::uint32_t id_;
    bool live_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::unique_ptr<nlohmann::json> settings_;
};

}  // namespace sky
