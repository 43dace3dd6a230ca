#pragma once

// The game's name as players see it on a desktop (the window's title) and
// as it names the program's writable directory (~/.local/share/quillmere/).
struct ProductName {
    static constexpr const char* kName = "quillmere";
};
