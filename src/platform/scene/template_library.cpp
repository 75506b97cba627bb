#include "platform/scene/template_library.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/scene/scene_error.h"

namespace sky {

nlohmann::json readJsonFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SceneError(path + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    try {
        return nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        throw SceneError(path + ": not valid JSON: " + e.what());
    }
}

std::string TemplateLibrary::fileOf(std::string_view name) const {
    return dir_ + "/" + std::string(name) + ".json";
}

bool TemplateLibrary::exists(std::string_view name) const {
    bool plain = !name.empty() && name.find('/') == std::string_view::npos &&
                 name.find("..") == std::string_view::npos;
    std::error_code ec;  // a name too long for the file system is no template
    return plain && std::filesystem::is_regular_file(fileOf(name), ec);
}

nlohmann::json TemplateLibrary::get(std::string_view name) {
    std::lock_guard lock(mutex_);
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    if (!exists(name)) throw SceneError("no template named \"" + std::string(name) + "\"");
    nlohmann::json object = readJsonFile(fileOf(name));
    if (!object.is_object()) throw SceneError(fileOf(name) + ": a template is one object");
    cache_.emplace(std::string(name), object);
    return object;
}

}  // namespace sky
