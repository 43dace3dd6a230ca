/*
 * Turns relative names into paths under the generated and static roots, and reads or tests what
 * lies there. The sample loader builds on these helpers: path, bytes, text, parsed document.
 * Failures come back as an assertion result, an empty value or false.
 */
#include "ResourceTree.h"

#include "support/FileText.h"

#include <rapidjson/error/en.h>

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
        // Blank lines name no path, so "a", "", "b" gives two entries.
        if (!line.empty()) out.push_back(line);
    }
    return out;
}

std::vector<std::uint8_t> readBytes(const std::string& path) { return readFileBytes(path); }

::testing::AssertionResult loadSampleDocument(std::string& text, rapidjson::Document& doc) {
    const std::string path = staticPath("server/kw-json-bucket/date/quillmere_sample.json");
    const std::vector<std::uint8_t> bytes = readBytes(path);
    // An empty file ends here too, since readBytes gives the same result for both.
    if (bytes.empty()) return ::testing::AssertionFailure() << "cannot read " << path;
    text.assign(bytes.begin(), bytes.end());
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (doc.HasParseError())
        return ::testing::AssertionFailure()
               << rapidjson::GetParseError_En(doc.GetParseError()) << " at " << doc.GetErrorOffset();
    if (!doc.IsObject()) return ::testing::AssertionFailure() << path << " is not a JSON object";
    return ::testing::AssertionSuccess();
}

bool exists(const std::string& path) {
    // With an error code a failed lookup gives false instead of throwing; a directory gives false
    // as well.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

bool endsWith(const std::string& text, const std::string& tail) {
    // The size test must come first, or the subtraction would wrap around for a text shorter than
    // the tail.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace resource_tree
