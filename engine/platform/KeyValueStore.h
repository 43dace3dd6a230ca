#pragma once

#include <memory>
#include <string>

namespace engine {

// Persistent key-value settings in a SQLite file ("settings.sqlite" in the
// writable directory unless opened elsewhere). Values are typed on write and
// read back with a default when absent or of another type. Writes are kept in
// memory until flush(), which commits them in one transaction; the director
// flushes when the app goes to the background and at exit. The file's entries
// are read once when it opens and kept in memory, so reads cost a map lookup;
// the file is ours alone while it is open. Main thread only.
//
// Only the type a value was written with reads it back: a bool read as an
// integer, or a float read as a double, gives the default (with a log line).
class KeyValueStore {
public:
    static KeyValueStore& getInstance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key);
    void deleteValueForKey(const std::string& key);

    // Commits every pending write in one transaction. Returns false (and logs)
    // when the commit failed; the writes then stay pending.
    bool flush();
    // Whether what was flushed is on disk: false from a flush that failed
    // (or found no store open) until a later one commits every pending
    // write. Reads answer from memory either way; this tells the two apart.
    bool isSaved() const;

    // Opens the store at path (flushing and closing any open one). A file that
    // cannot be opened as a store is renamed aside to path + ".corrupt-<time>"
    // and a fresh store is started, with a log line.
    bool open(const std::string& path);
    // Flushes and closes. The next access reopens the default file.
    void close();
    // Opens the default file as the first access would, its reading done on
    // a thread of its own so that a start need not wait for the disk: the
    // first access waits only for what is not done by then. Nothing happens
    // when a store is open already.
    void openInBackground();
    std::string getPath() const;

    ~KeyValueStore();

private:
    KeyValueStore();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
