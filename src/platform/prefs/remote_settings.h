#pragma once

#include <map>
#include <string>
#include <string_view>

namespace sky {

// Switches handed to the game from outside (remote-settings.json in the data folder, an object
// of booleans). Without the file every read gives its default; a malformed file is logged once
// and read the same way.
class RemoteSettings {
public:
    explicit RemoteSettings(const std::string& dataDir);

    bool getBool(std::string_view key, bool defaultValue) const;
    // Tests and the platform's own remote service set values directly.
    void setBool(const std::string& key, bool value) { values_[key] = value; }

private:
    std::map<std::string, bool, std::less<>> values_;
};

}  // namespace sky
