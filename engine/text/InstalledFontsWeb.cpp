// The font lookup backend of a browser page: the Japanese font shipped with
// the page (the build takes the one the desktop falls back to, from Debian's
// font package), in kBundledFontDir of the page's file system.
#include "engine/base/Log.h"
#include "engine/text/InstalledFonts.h"

#include <filesystem>
#include <set>
#include <system_error>

namespace engine {

namespace {

constexpr const char* kBundledFontDir = "/fonts";

} // namespace

std::string InstalledFonts::bestJapaneseFont() {
    // By name, so the choice is the same on every run.
    std::set<std::string> fonts;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(kBundledFontDir, error)) {
        const std::string extension = entry.path().extension().string();
        if (extension == ".ttf" || extension == ".otf" || extension == ".ttc")
            fonts.insert(entry.path().string());
    }
    if (error) Log::warning("Font", std::string("no fonts shipped with the page: ") + error.message());
    return fonts.empty() ? "" : *fonts.begin();
}

} // namespace engine
