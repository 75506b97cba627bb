#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace sky {

// Template files (assets/templates/NAME.json), each one object tree, read once and kept. Safe to
// use from the background scene loader.
class TemplateLibrary {
public:
    explicit TemplateLibrary(std::string dir) : dir_(std::move(dir)) {}

    // The template's object, or a SceneError naming the file when it is missing or unreadable.
    nlohmann::json get(std::string_view name);
    bool exists(std::string_view name) const;
    std::string fileOf(std::string_view name) const;

private:
    std::string dir_;
    std::mutex mutex_;
    std::map<std::string, nlohmann::json, std::less<>> cache_;
};

// Reads a JSON file; a SceneError names the file and the parser's complaint.
nlohmann::json readJsonFile(const std::string& path);

}  // namespace sky
