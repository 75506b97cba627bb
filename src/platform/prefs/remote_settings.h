#pragma once

#include <map>
#include <string>
#include <string_view>

namespace sky {

// Switches handed to the game from outside (remote-settings.json in the data folder, an object
// of booleans). Without the file every read gives its default. A file that cannot be used (not
// a regular file, unreadable, larger than kMaxFileBytes, not a JSON object) logs one error and
// every setting reads as its default; values that are not booleans log one error for the file
// and read as their defaults, while the booleans beside them still count.
class RemoteSettings {
public:
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;

    explicit RemoteSettings(const std::string& dataDir);
    RemoteSettings() = default;

    // Takes the settings from the text of a settings file; `source` names it in the log.
    void readJson(std::string_view text, const std::string& source);

    bool getBool(std::string_view key, bool defaultValue) const;
    // Tests and the platform's own remote service set values directly.
    void setBool(const std::string& key, bool value) { values_[key] = value; }

private:
    std::map<std::string, bool, std::less<>> values_;
};

}  // namespace sky
