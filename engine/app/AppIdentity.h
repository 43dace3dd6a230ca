#pragma once

#include "engine/base/Size.h"

#include <string>

namespace engine {

// What the program is, as the engine shows and keeps it; the engine has
// none of its own.
struct AppIdentity {
    // The product's name: the window's title, the program in the usage line
    // and the name of the default writable directory (FileUtils).
    std::string name;
    // The size the game's layouts are made for, in design units: the
    // director takes it before the launch, and a window's proportions and a
    // headless frame follow it. Empty: the director's design resolution.
    Size designSize;
};

} // namespace engine
