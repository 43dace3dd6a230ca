/*
 * Resolves a relative path against the roots in order; the first regular file wins.
 */
#include "contentcheck/ResourceFinder.h"

#include <filesystem>
#include <system_error>

ResourceFinder::ResourceFinder(std::vector<std::string> roots) : roots_(std::move(roots)) {}

std::string ResourceFinder::find(const std::string& relativePath) const {
    for (const std::string& root : roots_) {
        std::error_code error;
        const std::filesystem::path path = std::filesystem::path(root) / relativePath;
        // With the error_code overload a failing lookup counts as not found instead of throwing.
        if (std::filesystem::is_regular_file(path, error)) return path.string();
    }
    return "";
}
