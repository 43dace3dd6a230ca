/*
 * Reads settings text one ';' item at a time and writes the recognised values over the current
 * ones. Each value goes through a parser that touches its target only on success, so a rejected
 * item leaves the earlier value standing and the rest of the text is still read. A later item for
 * the same number replaces an earlier one, while "off" items add up.
 */
#include "host/HostSettings.h"

#include "engine/base/Log.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>

namespace host {
namespace {

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// A plain decimal number (strtod, not from_chars: not every standard library
// has the floating-point one), without sign, hex or spaces around it.
bool parseSeconds(std::string_view text, double& out) {
    const std::string copy(text);
    // Keeps out forms strtod would take, such as "inf", "nan", hex and leading blanks. The minus
    // is let through for exponents: "5e-1" is 0.5.
    if (copy.empty() || copy.find_first_not_of("0123456789.eE-") != std::string::npos) return false;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(copy.c_str(), &end);
    // The end check refuses trailing characters, as in "1.5.2", where strtod stops after 1.5. Both
    // limits, 0 and 3600, are themselves allowed.
    if (errno != 0 || end != copy.c_str() + copy.size() || !(value >= 0 && value <= 3600)) return false;
    out = value;
    return true;
}

bool parseCount(std::string_view text, int& out) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Refuses an empty value, trailing characters and a number too large for int.
    if (error != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

} // namespace

void HostSettings::apply(std::string_view text) {
    while (!text.empty()) {
        const size_t end = text.find(';');
        const std::string_view item = trim(text.substr(0, end));
        // After the last item the rest becomes empty, which ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (item.empty()) continue;

        const size_t equals = item.find('=');
        // Without '=' the whole item is the key and the value is empty, so a bare "movie_seconds"
        // is refused by its parser.
        const std::string_view key = trim(item.substr(0, equals));
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view() : trim(item.substr(equals + 1));
        bool accepted = true;
        if (key == "off") {
            std::string_view names = value;
            while (!names.empty()) {
                const size_t comma = names.find(',');
                const std::string_view name = trim(names.substr(0, comma));
                // Names are added without a check against known methods; empty ones, as in "a,,b",
                // are skipped.
                if (!name.empty()) disabledMethods.insert(std::string(name));
                names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
            }
        } else if (key == "interstitial_warmup") {
            accepted = parseSeconds(value, interstitialWarmupSeconds);
        } else if (key == "movie_warmup") {
            accepted = parseSeconds(value, movieWarmupSeconds);
        } else if (key == "movie_seconds") {
            accepted = parseSeconds(value, movieSeconds);
        } else if (key == "unclaimed") {
            accepted = parseCount(value, unclaimedCount);
        } else {
            accepted = false;
        }
        if (!accepted) engine::Log::warning("host", "ignored host setting \"" + std::string(item) + "\"");
    }
}

} // namespace host
