/*
 * Adds a sink to the engine's log for the lifetime of the object and keeps the lines as "tag:
 * message", under a mutex so that other threads may log meanwhile.
 */
#pragma once

#include "engine/base/Log.h"

#include <mutex>
#include <string>
#include <vector>

// Records the log lines written while it exists.
class LogCapture {
public:
    LogCapture() {
        id_ = engine::Log::addSink([this](engine::LogLevel, std::string_view tag, std::string_view message) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back(std::string(tag) + ": " + std::string(message));
        });
    }
    ~LogCapture() { engine::Log::removeSink(id_); }
    // The sink points at this object; a copy would receive no lines and would remove the same id
    // again.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const {
        // Returns a copy, so callers can walk it without the lock.
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    bool contains(const std::string& part) const {
        for (const auto& line : lines()) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }
    bool empty() const { return lines().empty(); }

private:
    int id_ = 0;
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};
