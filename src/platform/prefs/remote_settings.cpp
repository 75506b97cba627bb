/*
 * Loads boolean and numeric settings from a JSON file in the data folder during construction, then
 * answers lookups from two maps. The key alone decides the kind: keys in kNumberKeys go to the
 * number map, all others to the boolean map. A file that is absent, unreadable or malformed adds
 * nothing to either, so lookups fall back to the caller's default.
 */
#include "platform/prefs/remote_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/logger.h"
#include "platform/prefs/pref_value.h"

namespace sky {

namespace {

// The whole file, or nothing with the reason. Opened without blocking and checked to be a
// regular file before anything is read, so a FIFO or a device put in its place cannot hang the
// game; never more than `limit` bytes are read.
std::optional<std::string> readRegularFile(const std::string& path, std::size_t limit,
                                           std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    std::optional<std::string> text;
    struct stat info {};
    // Asks the open descriptor, not the path, so the file checked is the one read even if the path
    // is replaced meanwhile.
    if (::fstat(fd, &info) != 0) {
        why = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        why = "it is not a regular file";
    } else if (std::size_t(info.st_size) > limit) {
        why = "it is larger than " + std::to_string(limit / 1024) + " KB";
    } else {
        text.emplace();
        char buffer[8192];
        ssize_t n;
        // The file may grow after fstat, so the size is counted again; the loop ends with the
        // first chunk that passes the limit.
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0 && text->size() <= limit)
            text->append(buffer, std::size_t(n));
        if (n < 0) why = std::strerror(errno);
        if (text->size() > limit) why = "it is larger than " + std::to_string(limit / 1024) + " KB";
        // `why` doubles as the failure flag, so the caller must pass it in empty: a leftover
        // reason would discard a good text.
        if (!why.empty()) text.reset();
    }
    ::close(fd);
    return text;
}

}  // namespace

RemoteSettings::RemoteSettings(const std::string& dataDir) {
    const std::string file = (std::filesystem::path(dataDir) / "remote-settings.json").string();
    std::error_code ec;
    // Does not follow links: a missing file is normal and stays silent, while a dangling link goes
    // on to the logged open error.
    if (std::filesystem::symlink_status(file, ec).type() == std::filesystem::file_type::not_found)
        return;
    std::string why;
    std::optional<std::string> text = readRegularFile(file, kMaxFileBytes, why);
    if (!text) {
        logError("the remote settings in " + file + " cannot be read (" + why +
                 "); every remote setting reads as its default");
        return;
    }
    readJson(*text, file);
}

void RemoteSettings::readJson(std::string_view text, const std::string& source) {
    // The final false turns exceptions off; bad JSON comes back as a discarded value instead.
    nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        logError("the remote settings in " + source +
                 " are not a JSON object; every remote setting reads as its default");
        return;
    }
    std::vector<std::string> wrong;
    for (auto& [key, value] : doc.items()) {
        // Integers count as numbers, so 3 is stored as 3.0. One bad entry does not stop the others
        // from being kept.
        if (takesNumber(key) && value.is_number()) {
            numbers_[key] = value.get<double>();
        } else if (!takesNumber(key) && value.is_boolean()) {
            values_[key] = value.get<bool>();
        } else {
            wrong.push_back(key);
        }
    }
    if (wrong.empty()) return;
    std::string names;
    // With 7 bad keys the message quotes five, each cut to 40 bytes, and ends "and 2 more".
    for (std::size_t i = 0; i < wrong.size() && i < 5; ++i)
        names += (i ? ", " : "") + quotePreferenceText(wrong[i].substr(0, 40));
    if (wrong.size() > 5) names += " and " + std::to_string(wrong.size() - 5) + " more";
    logError("the remote settings in " + source + " hold values of the wrong kind (" + names +
             "); those read as their defaults");
}

bool RemoteSettings::takesNumber(std::string_view key) {
    return std::find(kNumberKeys.begin(), kNumberKeys.end(), key) != kNumberKeys.end();
}

double RemoteSettings::getNumber(std::string_view key, double defaultValue) const {
    auto it = numbers_.find(key);
    return it == numbers_.end() ? defaultValue : it->second;
}

// Asking for a key of kNumberKeys here gives the default, since readJson stores those only in
// numbers_.
bool RemoteSettings::getBool(std::string_view key, bool defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

}  // namespace sky
