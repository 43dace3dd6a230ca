#pragma once

#include "engine/base/Log.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace media_test {

// Collects log lines ("tag: message") while alive.
class LogLines {
public:
    LogLines() {
        id_ = engine::Log::addSink([this](engine::LogLevel, std::string_view tag, std::string_view message) {
            lines_.push_back(std::string(tag) + ": " + std::string(message));
        });
    }
    ~LogLines() { engine::Log::removeSink(id_); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    int countContaining(const std::string& text) const {
        int count = 0;
        for (const auto& line : lines_) count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

private:
    int id_ = 0;
    std::vector<std::string> lines_;
};

// The repository root: QUILLMERE_SOURCE_DIR, else the working directory
// (tests run from the root). Always absolute, since resolved names must be.
inline std::string sourceDir() {
    const char* dir = std::getenv("QUILLMERE_SOURCE_DIR");
    const std::filesystem::path root =
        dir && *dir ? std::filesystem::path(dir) : std::filesystem::current_path();
    return std::filesystem::absolute(root).string() + "/";
}

inline std::string fixture(const std::string& name) {
    return sourceDir() + "tests/engine/media/fixtures/" + name;
}

} // namespace media_test
