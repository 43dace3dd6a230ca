// The rules every HTTP client backend shares.
#include "engine/base/Log.h"
#include "engine/platform/HttpClient.h"

#include <algorithm>
#include <cctype>

namespace engine {

// Works on a copy and judges each number on its own, so one bad value does not cost the caller the
// good ones. Fields not named below, such as caFile, pass through unchanged.
HttpSettings HttpSettings::sanitised() const {
    HttpSettings settings = *this;
    const HttpSettings defaults;
    const auto fix = [](auto& value, auto fallback, bool bad, const char* name) {
        if (!bad) return;
        Log::warning("HttpClient", std::string("ignoring the setting ") + name + "; using the default");
        value = fallback;
    };
    fix(settings.connectTimeoutSeconds, defaults.connectTimeoutSeconds, settings.connectTimeoutSeconds <= 0,
        "connectTimeoutSeconds");
    fix(settings.totalTimeoutSeconds, defaults.totalTimeoutSeconds, settings.totalTimeoutSeconds <= 0,
        "totalTimeoutSeconds");
    // Zero is kept here, unlike in the time-outs: it is a valid limit.
    fix(settings.maxRedirects, defaults.maxRedirects, settings.maxRedirects < 0, "maxRedirects");
    fix(settings.maxBodyBytes, defaults.maxBodyBytes, settings.maxBodyBytes == 0, "maxBodyBytes");
    return settings;
}

std::string urlScheme(const std::string& url) {
    const auto separator = url.find("://");
    if (separator == std::string::npos || separator == 0) return "";
    std::string scheme = url.substr(0, separator);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme;
}

} // namespace engine
