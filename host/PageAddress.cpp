/*
 * Decides from the page's host name and the build's flags whether testing options are taken and
 * advertisements simulated. The answers build on each other: a loopback host or a testing build
 * gives both, while a simulated-ads build on another host gives only the second.
 */
#include "host/PageAddress.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace host {

namespace {

// A dotted IPv4 address in decimal (the browser's own spelling of one).
bool isLoopbackIpv4(std::string_view text) {
    int parts = 0;
    size_t start = 0;
    // Runs once more when start equals the size, so a trailing dot or an empty text yields an
    // empty part and is refused.
    while (start <= text.size()) {
        const size_t dot = std::min(text.find('.', start), text.size());
        const std::string_view part = text.substr(start, dot - start);
        if (part.empty() || part.size() > 3 ||
            !std::all_of(part.begin(), part.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
            return false;
        const int value = std::atoi(std::string(part).c_str());
        if (value > 255 || (parts == 0 && value != 127)) return false;
        ++parts;
        start = dot + 1;
    }
    return parts == 4;
}

} // namespace

bool isLoopbackHost(std::string_view hostName) {
    std::string name(hostName);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Whole names are compared, after lowering: "LocalHost" matches, "localhost.example" doesn't.
    if (name == "localhost" || name == "[::1]" || name == "::1") return true;
    return isLoopbackIpv4(name);
}

bool pageTakesTestingOptions(std::string_view hostName, bool testingBuild) {
    return testingBuild || isLoopbackHost(hostName);
}

bool pageSimulatesAds(std::string_view hostName, bool testingBuild, bool simulatedAdsBuild) {
    return simulatedAdsBuild || pageTakesTestingOptions(hostName, testingBuild);
}

const std::vector<std::string>& advertisingMethods() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<std::string> methods = {
        "showBanner",         "hideBanner",        "setupRectangle",      "showRectangle",
        "hideRectangle",      "showInterstitial",  "canShowInterstitial", "showMovieReward",
        "isReadyMovieReward", "openRakutenPortal", "checkUnclaimeCount",  "sendRakutenEvent"};
    return methods;
}

} // namespace host
