#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Groups of resource files that may come after the program has started: a
// browser page downloads each when it is first asked for (ResourcePacksWeb.cpp,
// with the page's loading.js), and keeps it for later visits. On a desktop
// every file is there from the start.
class ResourcePacks {
public:
    // Calls done(true) once every named pack's files can be read, done(false)
    // with a log line when one could not be had. On a desktop done runs at once,
    // within request(); on a page, on the main thread in a later turn.
    static void request(const std::vector<std::string>& names, std::function<void(bool)> done);
    // As request, but without the page's loading bar or failure notice: for
    // files the player is not waiting for (the music).
    static void requestQuietly(const std::vector<std::string>& names, std::function<void(bool)> done);
    // Starts bringing the named packs in the background, for a later request
    // (nothing on a desktop).
    static void prefetch(const std::vector<std::string>& names);
};

} // namespace engine
