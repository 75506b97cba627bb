#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <string_view>

namespace sky {

enum class LogLevel { Debug, Info, Warning, Error };

// The game's log: every line goes to the log file when one is set and to any listener (tests
// capture lines this way); the console (standard error) gets the lines from its lowest level up.
class Logger {
public:
    using Listener = std::function<void(LogLevel, std::string_view)>;

    static Logger& instance();

    void write(LogLevel level, std::string_view line);
    bool openFile(const std::string& path);
    void closeFile();
    void setConsole(bool enabled) { console_ = enabled; }
    bool console() const { return console_; }
    // The players' terminal shows warnings and errors; --verbose shows every line.
    void setConsoleLevel(LogLevel lowest) { consoleLevel_ = lowest; }

    int addListener(Listener listener);
    void removeListener(int id);

private:
    Logger() = default;
    struct Impl;
    Impl& impl();
    std::atomic<bool> console_{true};
    std::atomic<LogLevel> consoleLevel_{LogLevel::Debug};
};

// SDL's own messages and the sound library's complaints (ALSA's, with no sound card) become
// debug lines of the game's log instead of text on the terminal.
void routeLibraryLogs();

// The plain line, for game debug lines that tests compare letter for letter.
inline void logDebug(std::string_view line) {
    Logger::instance().write(LogLevel::Debug, line);
}
inline void logInfo(std::string_view line) {
    Logger::instance().write(LogLevel::Info, line);
}
inline void logWarning(std::string_view line) {
    Logger::instance().write(LogLevel::Warning, line);
}
inline void logError(std::string_view line) {
    Logger::instance().write(LogLevel::Error, line);
}

}  // namespace sky
