// quillmere-content-check: lists every problem of a configuration document.
// Exit code 0 when it is clean (warnings at most), 1 with problems, 2 when it
// cannot be read.

#include "BubbleLayout.h"
#include "ContentChecker.h"
#include "ResourceFinder.h"
#include "TextMeasure.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kClean = 0;
constexpr int kFindings = 1;
constexpr int kUnreadable = 2;

const char* const kUsage =
    "usage: quillmere-content-check [--resources DIR]... [--font FILE] DOCUMENT.json\n"
    "  --resources DIR  a resource root to find pictures in (repeatable; default: the build's\n"
    "                   generated resources, then the repository's resources/)\n"
    "  --font FILE      the font to measure bubble text with (default: the play screen's)\n";

bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return false;
    text = buffer.str();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> roots;
    std::string font;
    std::string file;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--resources" || arg == "--font") && i + 1 < argc) {
            (arg == "--font" ? font : roots.emplace_back()) = argv[++i];
        } else if (arg == "-h" || arg == "--help") {
            std::cout << kUsage;
            return kClean;
        } else if (file.empty() && arg.rfind("--", 0) != 0) {
            file = arg;
        } else {
            std::cerr << kUsage;
            return kUnreadable;
        }
    }
    if (file.empty()) {
        std::cerr << kUsage;
        return kUnreadable;
    }
    if (roots.empty()) roots = {QUILLMERE_BINARY_DIR "/resources", QUILLMERE_SOURCE_DIR "/resources"};

    std::string text;
    if (!readFile(file, text)) {
        std::cerr << file << ": cannot be read\n";
        return kUnreadable;
    }
    if (font.empty()) font = BubbleLayout::kFont;
    const std::unique_ptr<TextMeasure> measure = TextMeasure::create(font, BubbleLayout::kFontSize);
    if (!measure)
        std::cerr << file << ": warning: no font to measure with (" << font << "); text length not checked\n";

    const ResourceFinder resources(roots);
    const std::vector<ContentFinding> findings = ContentChecker(resources, measure.get()).check(text);
    size_t warnings = 0;
    for (const ContentFinding& finding : findings) {
        std::cout << file << ": " << finding.toString() << "\n";
        warnings += finding.warning;
    }
    if (findings.empty()) {
        std::cout << file << ": no problems found\n";
        return kClean;
    }
    const size_t problems = findings.size() - warnings;
    std::cout << file << ": ";
    if (problems > 0) std::cout << problems << (problems == 1 ? " problem" : " problems");
    if (problems > 0 && warnings > 0) std::cout << ", ";
    if (warnings > 0) std::cout << warnings << (warnings == 1 ? " warning" : " warnings");
    std::cout << "\n";
    // Warnings alone leave a document the game shows whole.
    return problems > 0 ? kFindings : kClean;
}
