/*
 * Keeps the host's events in memory and turns each one into a single JSON line for the console
 * and, when a path is set, for a file. record() stores the entry first and then serialises the
 * stored copy through toJsonLine(), so memory, console and file show the same thing. The lookups
 * by event or field name search linearly and hand back copies.
 */
#include "host/HostEventLog.h"

#include "engine/base/Log.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>

namespace host {

// Returns the first field of that name when it occurs twice. A missing field and a field with an
// empty value both give "", so callers can't tell them apart.
std::string HostEventLog::Entry::field(const std::string& name) const {
    for (const auto& [key, value] : fields) {
        if (key == name) return value;
    }
    return "";
}

HostEventLog::HostEventLog(std::string path) : path_(std::move(path)) {}

std::string HostEventLog::toJsonLine(const Entry& entry) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("event");
    writer.String(entry.event.c_str(), static_cast<rapidjson::SizeType>(entry.event.size()));
    // Fields follow "event" in the order given, duplicates included; the explicit sizes spare the
    // writer a search for the terminator.
    for (const auto& [key, value] : entry.fields) {
        writer.Key(key.c_str(), static_cast<rapidjson::SizeType>(key.size()));
        writer.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
    }
    writer.EndObject();
    return buffer.GetString();
}

void HostEventLog::record(const std::string& event, std::initializer_list<Field> fields) {
    entries_.push_back(Entry{event, std::vector<Field>(fields)});
    const std::string line = toJsonLine(entries_.back());
    engine::Log::info("host", line);
    if (path_.empty()) return;
    // Appending whole lines keeps earlier entries intact if the process dies.
    if (FILE* file = std::fopen(path_.c_str(), "a")) {
        std::fputs(line.c_str(), file);
        std::fputc('\n', file);
        std::fclose(file);
    }
}

std::vector<HostEventLog::Entry> HostEventLog::entriesOf(const std::string& event) const {
    std::vector<Entry> found;
    for (const auto& entry : entries_) {
        if (entry.event == event) found.push_back(entry);
    }
    return found;
}

} // namespace host
