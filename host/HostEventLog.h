#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace host {

// What the host was asked to do, one JSON object a line, in a file in the
// writable directory and on the console. Tests read entries() instead.
class HostEventLog {
public:
    using Field = std::pair<std::string, std::string>;

    struct Entry {
        std::string event;
        std::vector<Field> fields;
        std::string field(const std::string& name) const;
    };

    // An empty path keeps the log in memory and on the console only.
    explicit HostEventLog(std::string path = "");

    void record(const std::string& event, std::initializer_list<Field> fields = {});

    const std::vector<Entry>& entries() const { return entries_; }
    std::vector<Entry> entriesOf(const std::string& event) const;
    const std::string& path() const { return path_; }

    static std::string toJsonLine(const Entry& entry);

private:
    std::string path_;
    std::vector<Entry> entries_;
};

} // namespace host
