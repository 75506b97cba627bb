#include "platform/prefs/remote_settings.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/logger.h"

namespace sky {

namespace fs = std::filesystem;

RemoteSettings::RemoteSettings(const std::string& dataDir) {
    fs::path file = fs::path(dataDir) / "remote-settings.json";
    std::error_code ec;
    if (!fs::exists(file, ec)) return;
    std::ifstream in(file);
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        logError("the remote settings in " + file.string() +
                 " are not a JSON object; every remote setting reads as its default");
        return;
    }
    for (auto& [key, value] : doc.items()) {
        if (value.is_boolean()) {
            values_[key] = value.get<bool>();
        } else {
            logWarning("the remote setting \"" + key +
                       "\" is not true or false; it reads as its default");
        }
    }
}

bool RemoteSettings::getBool(std::string_view key, bool defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

}  // namespace sky
