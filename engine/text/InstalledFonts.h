#pragma once

#include <string>
#include <vector>

namespace engine {

struct InstalledFont {
    std::string file; // full path
    std::string family;
};

// The Japanese fonts the platform offers, in no particular order: the ones
// fontconfig knows on a desktop, the ones shipped with the page on the web.
std::vector<InstalledFont> listInstalledJapaneseFonts();

} // namespace engine
