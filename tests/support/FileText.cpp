/*
 * Reads whole files in binary mode; the byte version copies the text version's result, so both
 * treat failures alike.
 */
#include "FileText.h"

#include <fstream>
#include <sstream>

std::string readFileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::uint8_t> readFileBytes(const std::string& path) {
    const std::string text = readFileText(path);
    return {text.begin(), text.end()};
}
