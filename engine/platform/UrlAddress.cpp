// What any platform's opener hands on.
#include "engine/platform/UrlOpener.h"

#include <algorithm>
#include <cctype>

namespace engine {

bool UrlOpener::isOpenableAddress(const std::string& url) {
    std::string lower(url.substr(0, 8));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    const bool allowedScheme =
        lower.rfind("https://", 0) == 0 || lower.rfind("http://", 0) == 0 || lower.rfind("mailto:", 0) == 0;
    // Bytes are taken as unsigned, so UTF-8 bytes from 0x80 up do not count as control characters.
    const bool hasControl =
        std::any_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
    return allowedScheme && !hasControl;
}

} // namespace engine
