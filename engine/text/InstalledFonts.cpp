// The desktop's fonts: the Japanese ones fontconfig knows.
#include "engine/text/InstalledFonts.h"

#include <fontconfig/fontconfig.h>

namespace engine {

std::vector<InstalledFont> listInstalledJapaneseFonts() {
    std::vector<InstalledFont> fonts;
    // A configuration of our own, freed below, rather than fontconfig's global one that lives to the end.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return fonts;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(":lang=ja:style=Regular"));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_FAMILY, nullptr);
    FcFontSet* set = FcFontList(config, pattern, objects);
    if (!set || set->nfont == 0) {
        if (set) FcFontSetDestroy(set);
        FcPatternDel(pattern, FC_STYLE);
        set = FcFontList(config, pattern, objects);
    }
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* file = nullptr;
        FcChar8* family = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
        FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family);
        InstalledFont font;
        font.file = reinterpret_cast<const char*>(file);
        font.family = family ? reinterpret_cast<const char*>(family) : "";
        fonts.push_back(std::move(font));
    }
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return fonts;
}

} // namespace engine
