#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

// The folder of this suite's fixture files, as an absolute path.
inline std::string fixturesDir() {
    // Tests run from the repository root when the variable is not passed on.
    const char* source = std::getenv("QUILLMERE_SOURCE_DIR");
    const std::string root = source && *source ? source : std::filesystem::current_path().string();
    return root + "/tests/game/services/fixtures/";
}
