// The font lookup backend: installed fonts through fontconfig.
#include "engine/text/InstalledFonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <vector>

namespace engine {

namespace {

struct InstalledFont {
    std::string file;
    std::string family;
    bool rounded = false;
};

// Judges by name alone: one hint in the family or anywhere in the file's path is enough. The match
// is case-sensitive, hence both spellings.
bool looksRounded(const std::string& family, const std::string& file) {
    for (const char* hint : {"Maru", "maru", "Rounded", "rounded", "丸"}) {
        if (family.find(hint) != std::string::npos || file.find(hint) != std::string::npos) return true;
    }
    return false;
}

std::vector<InstalledFont> listJapaneseFonts() {
    std::vector<InstalledFont> fonts;
    // A configuration of our own, freed below, rather than fontconfig's global one that lives to the end.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return fonts;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(":lang=ja:style=Regular"));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_FAMILY, nullptr);
    FcFontSet* set = FcFontList(config, pattern, objects);
    // With no regular style listed, the style is dropped from the pattern and the list made again,
    // so a Japanese font that has only other styles is still found. The first set is freed before
    // its pointer is overwritten.
    if (!set || set->nfont == 0) {
        if (set) FcFontSetDestroy(set);
        FcPatternDel(pattern, FC_STYLE);
        set = FcFontList(config, pattern, objects);
    }
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* file = nullptr;
        FcChar8* family = nullptr;
        // An entry without a file is skipped, as there would be no path to return; one without a
        // family stays, and its path can still mark it as rounded.
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
        FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family);
        InstalledFont font;
        // Both strings belong to the set, so they are copied before it is destroyed below.
        font.file = reinterpret_cast<const char*>(file);
        font.family = family ? reinterpret_cast<const char*>(family) : "";
        font.rounded = looksRounded(font.family, font.file);
        fonts.push_back(std::move(font));
    }
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return fonts;
}

} // namespace

// Rounded faces first, then by file name, so that every run picks the same.
std::string InstalledFonts::bestJapaneseFont() {
    std::vector<InstalledFont> fonts = listJapaneseFonts();
    // With b.ttf rounded and a.ttf and c.ttf not, the order is b, a, c. Entries equal in both
    // fields may land either way round, but they give the same path.
    std::sort(fonts.begin(), fonts.end(), [](const InstalledFont& a, const InstalledFont& b) {
        if (a.rounded != b.rounded) return a.rounded;
        return a.file < b.file;
    });
    return fonts.empty() ? "" : fonts.front().file;
}

} // namespace engine
