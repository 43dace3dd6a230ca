#include "engine/base/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Everything here is constant-initialised, so the log works during static
// initialisation and while other singletons are destroyed at exit.
// Recursive so that a sink may itself write to the log.
std::recursive_mutex logMutex;
std::vector<std::pair<int, Log::Sink>> sinks;
int nextSinkId = 1;
std::FILE* logFile = nullptr;
std::atomic<int> minimumLevel{static_cast<int>(LogLevel::Debug)};

const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "DEBUG";
    case LogLevel::Info:
        return "INFO";
    case LogLevel::Warning:
        return "WARNING";
    case LogLevel::Error:
        return "ERROR";
    }
    return "ERROR";
}

std::string formatLine(LogLevel level, std::string_view tag, std::string_view message) {
    std::string line = levelName(level);
    line += '/';
    line += tag;
    line += ": ";
    line += message;
    line += '\n';
    return line;
}

} // namespace

void Log::write(LogLevel level, std::string_view tag, std::string_view message) {
    if (static_cast<int>(level) < minimumLevel.load()) return;
    const std::string line = formatLine(level, tag, message);
    std::lock_guard<std::recursive_mutex> lock(logMutex);
    std::fwrite(line.data(), 1, line.size(), stderr);
    if (logFile != nullptr) {
        std::fwrite(line.data(), 1, line.size(), logFile);
        std::fflush(logFile);
    }
    // Copy so that a sink removing itself (or another) does not disturb the loop.
    const auto current = sinks;
    for (const auto& [id, sink] : current) {
        if (sink) sink(level, tag, message);
    }
}

void Log::setFile(const std::string& path) {
    std::FILE* opened = nullptr;
    if (!path.empty()) {
        opened = std::fopen(path.c_str(), "a");
        if (opened == nullptr) {
            write(LogLevel::Error, "Log", "cannot open log file " + path);
            return;
        }
    }
    std::lock_guard<std::recursive_mutex> lock(logMutex);
    if (logFile != nullptr) std::fclose(logFile);
    logFile = opened;
}

void Log::setMinimumLevel(LogLevel level) { minimumLevel.store(static_cast<int>(level)); }

int Log::addSink(Sink sink) {
    std::lock_guard<std::recursive_mutex> lock(logMutex);
    const int id = nextSinkId++;
    sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::removeSink(int id) {
    std::lock_guard<std::recursive_mutex> lock(logMutex);
    std::erase_if(sinks, [id](const auto& entry) { return entry.first == id; });
}

} // namespace engine
