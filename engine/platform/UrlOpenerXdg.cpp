/*
 * Opens an address by starting xdg-open as a child process, after checking the address and
 * searching PATH for the program. A detached thread waits for the child to exit. Success means
 * only that the child was started: its exit status is read but not reported.
 */
#include "engine/base/Log.h"
#include "engine/platform/UrlOpener.h"

#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace engine {
namespace {

bool hasProgramOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string paths(path);
    size_t start = 0;
    while (start <= paths.size()) {
        // Without a further colon, end is the string's length and start then passes it, ending the
        // loop: "/bin:/usr/bin" has size 13 and gives starts 0, 5 and 14.
        const size_t end = std::min(paths.find(':', start), paths.size());
        const std::string dir = paths.substr(start, end - start);
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

} // namespace

bool UrlOpener::open(const std::string& url) {
    if (!isOpenableAddress(url)) {
        Log::warning("url", "not opening \"" + url + "\": not an http, https or mailto address");
        return false;
    }
    const std::string opener = "xdg-open";
    if (!hasProgramOnPath(opener)) {
        Log::warning("url", "no desktop opener (xdg-open) is installed; cannot open " + url);
        return false;
    }
    // The argument array needs writable char pointers, so both strings are copied into locals that
    // outlive the spawn call.
    std::string program = opener;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, opener.c_str(), nullptr, nullptr, argv, environ) != 0) {
        Log::warning("url", "could not start xdg-open for " + url);
        return false;
    }
    // Reap the opener off the main thread so that a slow browser start never
    // stalls a frame and no zombie stays behind.
    std::thread([child] {
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
    Log::info("url", "opened " + url);
    return true;
}

} // namespace engine
