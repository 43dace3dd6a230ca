/*
 * Registers a sink on construction and removes it by id on destruction; in between, the sink
 * stores its own copies of tag and message. The sink and the queries share one mutex, so a test
 * may read while other threads log.
 */
#include "LogCapture.h"

LogCapture::LogCapture() {
    id_ = engine::Log::addSink([this](engine::LogLevel, std::string_view tag, std::string_view message) {
        const std::lock_guard<std::mutex> lock(mutex_);
        lines_.push_back({std::string(tag), std::string(message)});
    });
}

LogCapture::~LogCapture() { engine::Log::removeSink(id_); }

std::vector<std::string> LogCapture::lines() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    out.reserve(lines_.size());
    for (const Line& line : lines_) out.push_back(line.tag + ": " + line.message);
    return out;
}

bool LogCapture::empty() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return lines_.empty();
}

bool LogCapture::contains(const std::string& part) const { return countContaining(part) > 0; }

int LogCapture::countContaining(const std::string& part) const {
    int count = 0;
    // Searches the joined text, so part may span tag and message, as in "net: down". lines() takes
    // the lock itself; holding it here too would lock a non-recursive mutex twice.
    for (const std::string& line : lines()) count += line.find(part) != std::string::npos ? 1 : 0;
    return count;
}

int LogCapture::countMessage(const std::string& message) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    int count = 0;
    for (const Line& line : lines_) count += line.message == message ? 1 : 0;
    return count;
}
