#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

namespace sky {

// Settings handed to the game from outside (remote-settings.json in the data folder, a JSON
// object): switches that are true or false, and the few numbers kNumberKeys names (each
// advertising network's fill, the seed of its draws). Without the file every read gives its
// default. A file that cannot be used (not a regular file, unreadable, larger than
// kMaxFileBytes, not a JSON object) logs one error and every setting reads as its default;
// values of the wrong kind log one error for the file and read as their defaults, while the
// values beside them still count.
class RemoteSettings {
public:
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;
    static constexpr std::array<std::string_view, 5> kNumberKeys = {"AdFillA", "AdFillB", "AdFillC",
                                                                    "AdFillD", "AdFillSeed"};

    explicit RemoteSettings(const std::string& dataDir);
    RemoteSettings() = default;

    // Takes the settings from the text of a settings file; `source` names it in the log.
    void readJson(std::string_view text, const std::string& source);

    bool getBool(std::string_view key, bool defaultValue) const;
    double getNumber(std::string_view key, double defaultValue) const;
    // Tests, the command line and the platform's own remote service set values directly.
    void setBool(const std::string& key, bool value) { values_[key] = value; }
    void setNumber(const std::string& key, double value) { numbers_[key] = value; }

private:
    static bool takesNumber(std::string_view key);

    std::map<std::string, bool, std::less<>> values_;
    std::map<std::string, double, std::less<>> numbers_;
};

}  // namespace sky
