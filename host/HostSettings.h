#pragma once

#include <set>
#include <string>
#include <string_view>

namespace host {

// How the desktop host behaves: which host methods it offers and how quickly
// its advertisements become ready. Read from "key=value" items separated by
// ';' (the QUILLMERE_HOST environment variable or the --host option):
//   off=showInterstitial,checkUnclaimeCount   methods the host lacks
//   interstitial_warmup=1.0   seconds until an interstitial is ready
//   movie_warmup=2.0          seconds until a rewarded movie is ready
//   movie_seconds=5.0         length of a rewarded movie
//   unclaimed=3               count answered by checkUnclaimeCount
struct HostSettings {
    std::set<std::string> disabledMethods;
    double interstitialWarmupSeconds = 1.0;
    double movieWarmupSeconds = 2.0;
    double movieSeconds = 5.0;
    int unclaimedCount = 3;

    bool offers(const std::string& method) const { return disabledMethods.count(method) == 0; }

    // Applies the items of text over the current values. Unknown keys and
    // malformed values are logged and skipped.
    void apply(std::string_view text);
};

} // namespace host
