/*
 * Turns the command line's words into options, from left to right, and gives up at the first one
 * it cannot accept, with the reason in error. The argc form only gathers the words and hands them
 * to the vector form, which holds the rules.
 */
#include "engine/app/AppOptions.h"

#include <charconv>

namespace engine {

std::optional<AppOptions> AppOptions::parse(const std::vector<std::string>& arguments, std::string& error) {
    AppOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == "--headless") {
            options.headless = true;
        } else if (argument == "--reduced-motion") {
            options.reducedMotion = true;
        } else if (argument == "--frames" || argument == "--screenshot" || argument == "--data-dir") {
            // The next word is the value whatever it looks like: "--data-dir --headless" names a
            // directory and does not turn headless on.
            if (!hasValue || arguments[i + 1].empty()) {
                error = argument + " needs a value";
                return std::nullopt;
            }
            // The increment uses up the value, so the loop does not read it as an option.
            const std::string& value = arguments[++i];
            if (argument == "--screenshot") {
                options.screenshotPath = value;
            } else if (argument == "--data-dir") {
                options.dataDir = value;
            } else {
                long frames = 0;
                const auto [end, result] = std::from_chars(value.data(), value.data() + value.size(), frames);
                // The whole text has to be a number: for "12x" from_chars reads 12 and stops at
                // the x, so end falls short. A number too large for long comes back as an error
                // code.
                if (result != std::errc() || end != value.data() + value.size() || frames < 1) {
                    error = "--frames needs a whole number of at least 1, not \"" + value + "\"";
                    return std::nullopt;
                }
                options.frames = frames;
            }
        } else {
            error = "unknown option \"" + argument + "\"";
            return std::nullopt;
        }
    }
    return options;
}

std::optional<AppOptions> AppOptions::parse(int argc, const char* const* argv, std::string& error) {
    std::vector<std::string> arguments;
    // Starts at 1 because argv[0] is by convention the program's name.
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return parse(arguments, error);
}

std::string AppOptions::usage(std::string_view program) {
    return "usage: " + std::string(program) +
           " [--headless] [--frames N] [--screenshot FILE] [--data-dir DIR] [--reduced-motion]";
}

} // namespace engine
