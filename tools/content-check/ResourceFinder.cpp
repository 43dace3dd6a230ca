/*
 * Looks a relative path up under the roots in order; a root that cannot be read counts as a miss,
 * not an error.
 */
#include "ResourceFinder.h"

#include <filesystem>
#include <system_error>

ResourceFinder::ResourceFinder(std::vector<std::string> roots) : roots_(std::move(roots)) {}

bool ResourceFinder::exists(const std::string& relativePath) const {
    for (const std::string& root : roots_) {
        std::error_code error;
        if (std::filesystem::is_regular_file(std::filesystem::path(root) / relativePath, error)) return true;
    }
    return false;
}
