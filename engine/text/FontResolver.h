#pragma once

#include <future>
#include <map>
#include <string>
#include <vector>

namespace engine {

// Turns the font file a label names into a file that exists. A name found
// through the search paths is used as it is; a name that is not there falls
// back to an installed Japanese font (InstalledFonts: a rounded one when one
// is installed), so text never silently disappears. Main thread only.
class FontResolver {
public:
    static FontResolver& getInstance();

    // Full path of a usable font file, or "" when the machine has no Japanese font at all.
    // A missing name is logged once, however often it is resolved.
    std::string resolve(const std::string& fontFile);

    // The installed fallback (cached after the first lookup).
    std::string fallbackFont();

    // Starts looking for the fallback on a thread of its own when one of
    // these names is not in the search paths, so that the first label made
    // later does not wait for the whole answer (fontconfig, on a desktop,
    // reads its configuration and caches: a few milliseconds).
    void lookAhead(const std::vector<std::string>& fontFiles);

    // Forgets the cached answers (tests, or after the search paths change).
    void clear();

private:
    FontResolver() = default;

    std::map<std::string, std::string> resolved_;
    std::string fallback_;
    bool fallbackLooked_ = false;
    std::future<std::string> pendingFallback_; // from lookAhead, until fallbackFont takes it
};

} // namespace engine
