/*
 * Sends each line, with a prefix for its level, to standard error, the log file and the listeners.
 * One recursive lock covers all three, so lines from different threads do not mix. The file and
 * listeners live in a single static Impl, while the console settings are atomics that are set
 * without the lock.
 */
#include "platform/core/logger.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace sky {

struct Logger::Impl {
    // The sound device opens on a thread of its own, and the libraries say what they find
    // through the log there. Recursive: a listener may log.
    std::recursive_mutex lock;
    std::FILE* file = nullptr;
    std::vector<std::pair<int, Listener>> listeners;
    int nextId = 1;
};

Logger& Logger::instance() {
    static Logger logger;
    return logger;
}

Logger::Impl& Logger::impl() {
    static Impl impl;
    return impl;
}

static const char* prefixOf(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
        default:
            return "";
    }
}

void Logger::write(LogLevel level, std::string_view line) {
    Impl& i = impl();
    std::lock_guard<std::recursive_mutex> guard(i.lock);
    const char* prefix = prefixOf(level);
    // Relies on the enum's order: a lowest level of Warning drops Debug and Info here, but the
    // file and listeners still get them.
    if (console_ && level >= consoleLevel_)
        std::fprintf(stderr, "%s%.*s\n", prefix, int(line.size()), line.data());
    if (i.file) {
        std::fprintf(i.file, "%s%.*s\n", prefix, int(line.size()), line.data());
        // Flushed per line, so the log is complete up to an abort such as programmerError's.
        std::fflush(i.file);
    }
    for (auto& [id, listener] : i.listeners)
        listener(level, line);
}

bool Logger::openFile(const std::string& path) {
    std::lock_guard<std::recursive_mutex> guard(impl().lock);
    // The old file is closed even if the new one cannot be opened; file is then null and write
    // skips it.
    closeFile();
    impl().file = std::fopen(path.c_str(), "a");
    return impl().file != nullptr;
}

void Logger::closeFile() {
    std::lock_guard<std::recursive_mutex> guard(impl().lock);
    if (impl().file) std::fclose(impl().file);
    impl().file = nullptr;
}

int Logger::addListener(Listener listener) {
    Impl& i = impl();
    std::lock_guard<std::recursive_mutex> guard(i.lock);
    i.listeners.emplace_back(i.nextId, std::move(listener));
    return i.nextId++;
}

void Logger::removeListener(int id) {
    std::lock_guard<std::recursive_mutex> guard(impl().lock);
    std::erase_if(impl().listeners, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace sky
