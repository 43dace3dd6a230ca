#pragma once

#include <functional>
#include <string>

namespace engine {

// Keeps the writable directory's files past the end of the program.
//
// On a desktop they are files on disk already: every write is synced as it
// is made, so there is nothing more to do. In a browser the writable
// directory lives in the page's memory, mirrored in its IndexedDB: load()
// fills it from there before the game starts, and persist(), called after
// every store flush and every file replacement, starts copying what changed
// back (a copy asked for while one runs follows it). Main thread only in a
// browser; on a desktop, where there is nothing to do, any thread.
class DurableStorage {
public:
    // Makes directory the saved writable directory and calls ready once its
    // saved content is in place; ready(false), with a log line, when nothing
    // can be saved there (the game then runs on what it has in memory).
    static void load(const std::string& directory, std::function<void(bool saved)> ready);
    // Starts saving what was written; returns at once.
    static void persist();
    // Whether a save is still running.
    static bool isPersisting();
};

} // namespace engine
