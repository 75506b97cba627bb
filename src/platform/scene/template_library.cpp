/*
 * Loads template files as JSON objects and keeps them by name, and supplies the JSON reading it
 * relies on. A first get() checks the name, reads the file, measures its nesting before parsing,
 * refuses reserved keys and then stores the object; later calls copy it from cache_. The mutex
 * covers cache_, while the other methods use just dir_, which no method here changes. A failure
 * leaves as an exception before anything is cached, so the next get() tries the file again.
 */
#include "platform/scene/template_library.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/scene/scene_error.h"

namespace sky {

namespace fs = std::filesystem;

using nlohmann::json;

namespace {

// How deep arrays and objects nest in a JSON text, counted without parsing it.
std::size_t nestingDepth(std::string_view text) {
    std::size_t depth = 0, deepest = 0;
    // Brackets inside strings must not count: [{"a":"]"}] gives 2, since the quoted ] is passed
    // over. The escaped flag skips the character after a backslash, so \" doesn't end a string.
    bool inText = false, escaped = false;
    for (char c : text) {
        if (inText) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inText = false;
        } else if (c == '"') {
            inText = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The depth > 0 test keeps a stray closing bracket from wrapping the unsigned counter;
            // the parser reports such a text later.
            --depth;
        }
    }
    return deepest;
}

}  // namespace

json parseJsonText(std::string_view text, const std::string& where) {
    // Tested before parsing, so an over-deep text never becomes a json value. A depth of 512
    // passes and 513 is refused.
    if (nestingDepth(text) > kMaxJsonDepth)
        throw SceneError(where + ": nests deeper than " + std::to_string(kMaxJsonDepth) +
                         " levels of lists and objects");
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        throw SceneError(where + ": not valid JSON: " + e.what());
    }
}

json readJsonFile(const std::string& path) {
    std::error_code ec;
    // A folder is refused here because on some systems opening one as a stream succeeds.
    if (!fs::is_regular_file(path, ec)) throw SceneError(path + ": is not a file that can be read");
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    // Inserting a stream buffer that yields no characters sets the fail bit, so an empty file is
    // reported here and not by the parser.
    if (!(in && text << in.rdbuf())) throw SceneError(path + ": cannot be read");
    return parseJsonText(text.str(), path);
}

// A list of its own instead of recursion, so that no nesting can exhaust the stack.
void refuseLoaderKeys(const json& doc, const std::string& file) {
    // Holds pointers into doc, which stays unchanged during the walk, so nothing is copied.
    // Visiting order doesn't matter, as a single reserved key refuses the file.
    std::vector<const json*> pending = {&doc};
    while (!pending.empty()) {
        const json& v = *pending.back();
        pending.pop_back();
        if (v.is_object()) {
            for (auto& [key, value] : v.items()) {
                if (key.starts_with('$'))
                    throw SceneError(file + ": \"" + key +
                                     "\" is the loader's own key and cannot be written in a file");
                pending.push_back(&value);
            }
        } else if (v.is_array()) {
            for (const json& e : v)
                pending.push_back(&e);
        }
    }
}

std::string TemplateLibrary::fileOf(std::string_view name) const {
    return dir_ + "/" + std::string(name) + ".json";
}

std::vector<std::string> TemplateLibrary::names() const {
    std::vector<std::string> found;
    std::error_code ec;
    // An error while stepping ends the loop instead of throwing. The exists() test leaves out
    // folders and names that get() would refuse.
    for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json" && exists(it->path().stem().string()))
            found.push_back(it->path().stem().string());
    std::sort(found.begin(), found.end());
    return found;
}

// Takes no lock: get() calls this while holding mutex_, which is not recursive, so locking here
// would deadlock.
bool TemplateLibrary::exists(std::string_view name) const {
    const bool plain = !name.empty() && name.size() <= kMaxNameLength &&
                       name.find("..") == std::string_view::npos &&
                       std::none_of(name.begin(), name.end(), [](char c) {
                           // The cast matters where char is signed: bytes of a UTF-8 name above
                           // 0x7F would be negative and pass for control characters.
                           return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
                       });
    std::error_code ec;  // a name too long for the file system is no template
    return plain && fs::is_regular_file(fileOf(name), ec);
}

// The lock is held through the file read, so a second thread asking for the same template waits
// and then finds it cached. The result is a copy that the caller may change without touching the
// cache.
nlohmann::json TemplateLibrary::get(std::string_view name) {
    std::lock_guard lock(mutex_);
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    if (!exists(name)) throw SceneError("no template named \"" + std::string(name) + "\"");
    nlohmann::json object = readJsonFile(fileOf(name));
    if (!object.is_object()) throw SceneError(fileOf(name) + ": a template is one object");
    refuseLoaderKeys(object, fileOf(name));
    cache_.emplace(std::string(name), object);
    return object;
}

}  // namespace sky
