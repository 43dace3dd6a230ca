#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host {

// The rules for what a page's address may change. An address is outside
// input (anyone can send a player a link), so its testing options count only
// on a page served from this machine, or from a build made for testing.

// Whether a page's host name (as the browser's location gives it) is this
// machine: "localhost", an address in 127.0.0.0/8 or the IPv6 loopback.
bool isLoopbackHost(std::string_view hostName);

// Whether a page served from hostName takes the testing options of its
// address (config-base, host, autoplay, monkey, seed, frames).
bool pageTakesTestingOptions(std::string_view hostName, bool testingBuild);

// Whether a page shows the desktop host's stand-ins for the advertising
// networks: a build made with them (QUILLMERE_WEB_ADS=simulated) or for
// testing, or a page served from this machine. Elsewhere the page is a host
// without advertising: it lacks advertisingMethods() and the FIVE slots.
bool pageSimulatesAds(std::string_view hostName, bool testingBuild, bool simulatedAdsBuild);

// The host methods of the advertising networks and the reward portal: the
// banner, the rectangles, the interstitial, the rewarded movie, the portal.
const std::vector<std::string>& advertisingMethods();

} // namespace host
