#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

// The platform log: one line per message, "LEVEL/tag: message", written to
// stderr and, once a file is set, appended to that file as well.
class Log {
public:
    using Sink = std::function<void(LogLevel level, std::string_view tag, std::string_view message)>;

    static void write(LogLevel level, std::string_view tag, std::string_view message);
    static void debug(std::string_view tag, std::string_view message) {
        write(LogLevel::Debug, tag, message);
    }
    static void info(std::string_view tag, std::string_view message) { write(LogLevel::Info, tag, message); }
    static void warning(std::string_view tag, std::string_view message) {
        write(LogLevel::Warning, tag, message);
    }
    static void error(std::string_view tag, std::string_view message) {
        write(LogLevel::Error, tag, message);
    }

    // Appends every later line to the file at path; an empty path stops that.
    static void setFile(const std::string& path);
    // Lines below this level are dropped (stderr, file and sinks alike).
    static void setMinimumLevel(LogLevel level);
    // Observers, e.g. for tests that check a log line was written. Returns an id for removeSink.
    static int addSink(Sink sink);
    static void removeSink(int id);
};

} // namespace engine
