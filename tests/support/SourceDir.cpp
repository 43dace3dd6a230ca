/*
 * Resolves the root anew on each call; an empty variable counts as unset.
 */
#include "SourceDir.h"

#include <cstdlib>
#include <filesystem>

std::string sourceDir() {
    const char* variable = std::getenv("QUILLMERE_SOURCE_DIR");
    const std::filesystem::path root =
        variable && *variable ? std::filesystem::path(variable) : std::filesystem::current_path();
    // Normalising "/a/b/." leaves "/a/b/", hence the trimming, which spares a lone "/".
    std::string text = std::filesystem::absolute(root).lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

std::string sourcePath(const std::string& relative) { return sourceDir() + "/" + relative; }
