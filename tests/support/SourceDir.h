#pragma once

#include <string>

// The repository's root, absolute and without a trailing '/':
// QUILLMERE_SOURCE_DIR (the test environment sets it), else the working
// directory (ctest runs the suites from the root).
std::string sourceDir();
// A path below the root, such as sourcePath("resources/server").
std::string sourcePath(const std::string& relative);
