#pragma once

#include <string>
#include <vector>

// Answers whether a resource path ("Common/images/bg/cafe.png") names a file
// in one of the resource roots, searched in order like the game does.
class ResourceFinder {
public:
    explicit ResourceFinder(std::vector<std::string> roots);

    bool exists(const std::string& relativePath) const { return !find(relativePath).empty(); }
    // The file's path under the first root that holds it, or "".
    std::string find(const std::string& relativePath) const;
    const std::vector<std::string>& roots() const { return roots_; }

private:
    std::vector<std::string> roots_;
};
