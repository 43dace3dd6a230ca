#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

// The repository's root, as an absolute path.
inline std::string sourceDir() {
    // Tests run from the repository root when the variable is not passed on.
    const char* source = std::getenv("QUILLMERE_SOURCE_DIR");
    return source && *source ? source : std::filesystem::current_path().string();
}

// The folder of this suite's fixture files, ending with '/'.
inline std::string fixturesDir() { return sourceDir() + "/tests/game/services/fixtures/"; }
