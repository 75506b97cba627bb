#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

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
    // Every template file's name, sorted; none when the folder cannot be read.
    std::vector<std::string> names() const;

    // Longer names are no template's: a file system would refuse them anyway.
    static constexpr std::size_t kMaxNameLength = 200;

private:
    std::string dir_;
    std::mutex mutex_;
    std::map<std::string, nlohmann::json, std::less<>> cache_;
};

// Scene and template files nest at most this deep, so that no file can run the code that walks
// them out of stack.
inline constexpr std::size_t kMaxJsonDepth = 512;

// Parses a scene or template text; a SceneError names `where` and the parser's complaint.
nlohmann::json parseJsonText(std::string_view text, const std::string& where);
// Reads a JSON file; a SceneError names the file and the parser's complaint.
nlohmann::json readJsonFile(const std::string& path);
// Refuses, anywhere in a file, the keys that only the loader writes ("$file", "$object" …).
void refuseLoaderKeys(const nlohmann::json& doc, const std::string& file);

}  // namespace sky
