// The page's fonts: the Japanese fonts shipped with it, in kBundledFontDir of
// its file system (the build takes them from Debian's font packages).
#include "engine/platform/Log.h"
#include "engine/text/InstalledFonts.h"

#include <SDL_ttf.h>

#include <filesystem>
#include <system_error>

namespace engine {

namespace {

constexpr const char* kBundledFontDir = "/fonts";

std::string familyOf(const std::string& file) {
    if (!TTF_WasInit() && TTF_Init() != 0) return "";
    TTF_Font* font = TTF_OpenFont(file.c_str(), 12);
    if (!font) {
        Log::warning("Font", "cannot read the bundled font " + file + ": " + TTF_GetError());
        return "";
    }
    const char* family = TTF_FontFaceFamilyName(font);
    std::string name = family ? family : "";
    TTF_CloseFont(font);
    return name;
}

} // namespace

std::vector<InstalledFont> listInstalledJapaneseFonts() {
    std::vector<InstalledFont> fonts;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(kBundledFontDir, error)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".ttf" && extension != ".otf") continue;
        InstalledFont font;
        font.file = entry.path().string();
        font.family = familyOf(font.file);
        fonts.push_back(std::move(font));
    }
    if (error) Log::warning("Font", std::string("no fonts shipped with the page: ") + error.message());
    return fonts;
}

} // namespace engine
