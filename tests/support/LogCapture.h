#pragma once

#include "engine/base/Log.h"

#include <mutex>
#include <string>
#include <vector>

// Records the log lines written while it exists, from any thread.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Every line as "tag: message", in order.
    std::vector<std::string> lines() const;
    bool empty() const;
    // Whether a line holds part (in its tag or its message).
    bool contains(const std::string& part) const;
    // The lines that hold part.
    int countContaining(const std::string& part) const;
    // The lines whose message is exactly message, whatever their tag.
    int countMessage(const std::string& message) const;

private:
    struct Line {
        std::string tag;
        std::string message;
    };

    int id_ = 0;
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};
