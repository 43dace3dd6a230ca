#pragma once

#include <string>

namespace engine {

// Opens an address with the desktop's opener (xdg-open), passed as a single
// argument to the program and never through a shell; in a browser, in a new
// tab. Returns false, with a log line, when the address is empty or no
// opener is installed.
class UrlOpener {
public:
    static bool open(const std::string& url);
    // Only http, https and mailto addresses are handed on; anything else could
    // make the opener run a local file.
    static bool isOpenableAddress(const std::string& url);
};

} // namespace engine
