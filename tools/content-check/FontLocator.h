#pragma once

#include <string>

// Finds the font file the game draws its speech bubbles with. The bubble font
// is not shipped, so the game falls back to an installed Japanese font: a
// rounded one first, ties broken by file name. The same choice is made here.
class FontLocator {
public:
    // Full path of the file, or "" when no Japanese font is installed.
    static std::string bubbleFont();
};
