/*
 * Picks one installed Japanese font through fontconfig and returns its file path, or an empty
 * string when there is none. The candidates are copied out of fontconfig's lists, sorted with
 * rounded faces first, and the first one wins.
 */
#include "FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <vector>

namespace {

struct InstalledFont {
    std::string file;
    bool rounded = false;
};

bool looksRounded(const std::string& family, const std::string& file) {
    // The search is case-sensitive, hence both spellings; a hint in the path is enough when the
    // family name has none.
    for (const char* hint : {"Maru", "maru", "Rounded", "rounded", "丸"}) {
        if (family.find(hint) != std::string::npos || file.find(hint) != std::string::npos) return true;
    }
    return false;
}

std::vector<InstalledFont> japaneseFonts(FcConfig* config) {
    std::vector<InstalledFont> fonts;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(":lang=ja:style=Regular"));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_FAMILY, nullptr);
    FcFontSet* set = FcFontList(config, pattern, objects);
    if (!set || set->nfont == 0) {
        if (set) FcFontSetDestroy(set);
        // Without a font of style Regular, the same pattern is listed again for any style.
        FcPatternDel(pattern, FC_STYLE);
        set = FcFontList(config, pattern, objects);
    }
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* file = nullptr;
        FcChar8* family = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
        FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family);
        // Copied because the text belongs to the set, which is destroyed before the function
        // returns.
        const std::string path = reinterpret_cast<const char*>(file);
        fonts.push_back({path, looksRounded(family ? reinterpret_cast<const char*>(family) : "", path)});
    }
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return fonts;
}

}  // namespace

std::string FontLocator::bubbleFont() {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return "";
    std::vector<InstalledFont> fonts = japaneseFonts(config);
    FcConfigDestroy(config);
    // Ordering equals by path makes the choice independent of fontconfig's listing order:
    // /b/Maru.ttf comes before /a/Sans.ttf, and /a/Maru.ttf before both.
    std::sort(fonts.begin(), fonts.end(), [](const InstalledFont& a, const InstalledFont& b) {
        if (a.rounded != b.rounded) return a.rounded;
        return a.file < b.file;
    });
    return fonts.empty() ? "" : fonts.front().file;
}
