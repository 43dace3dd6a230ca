#pragma once

#include <string>

namespace engine {

// The fonts the machine offers when a named font file is not there: the
// lookup backend (InstalledFontsFontconfig.cpp on a desktop) is the only code
// that knows where they come from.
class InstalledFonts {
public:
    // The Japanese font to fall back to: a rounded face when there is one,
    // and the same choice on every run; "" when there is none. Slow (it may
    // read the system's font configuration) and safe on any thread.
    static std::string bestJapaneseFont();
};

} // namespace engine
