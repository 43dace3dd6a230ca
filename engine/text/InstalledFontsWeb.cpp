// The font lookup backend of a browser page: the Japanese font shipped with
// the page (the build takes the one the desktop falls back to, from Debian's
// font package), in kBundledFontDir of the page's file system. The first pack
// carries a subset of it (the characters of the interface, the layouts and
// the text resources: what the top screen draws) in kSubsetFontDir; the whole font comes with the
// "shared" pack and takes over from then on (ResourcePacksWeb.cpp redoes the
// look-ups when a pack arrives).
#include "engine/base/Log.h"
#include "engine/text/InstalledFonts.h"

#include <filesystem>
#include <set>
#include <system_error>

namespace engine {

namespace {

constexpr const char* kBundledFontDir = "/fonts";
constexpr const char* kSubsetFontDir = "/fonts/subset";

// The first font file of a folder by name, so the choice is the same on every run.
std::string firstFont(const char* dir) {
    std::set<std::string> fonts;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file(error) &&
            (extension == ".ttf" || extension == ".otf" || extension == ".ttc"))
            fonts.insert(entry.path().string());
    }
    return fonts.empty() ? "" : *fonts.begin();
}

} // namespace

std::string InstalledFonts::bestJapaneseFont() {
    std::string font = firstFont(kBundledFontDir);
    if (font.empty()) font = firstFont(kSubsetFontDir);
    if (font.empty()) Log::warning("Font", "no fonts shipped with the page");
    return font;
}

} // namespace engine
