#include "ResourceTree.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace resource_tree {

std::string generatedPath(const std::string& rel) {
    return std::string(QUILLMERE_GENERATED_ROOT) + "/" + rel;
}

std::string staticPath(const std::string& rel) { return std::string(QUILLMERE_STATIC_ROOT) + "/" + rel; }

std::vector<std::string> manifest() {
    std::vector<std::string> out;
    std::ifstream in(QUILLMERE_GENERATED_MANIFEST);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) out.push_back(line);
    }
    return out;
}

std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace resource_tree
