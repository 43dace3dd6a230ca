// quillmere-content-check: lists every problem of a configuration document
// and of the game's text resources, and sums each volume up. Exit code 0
// when all is clean (warnings at most), 1 with problems, 2 when a file cannot
// be read or the command line is wrong.

#include "BubbleLayout.h"
#include "ContentChecker.h"
#include "ResourceFinder.h"
#include "SurfaceTells.h"
#include "TextMeasure.h"
#include "TextResourceCheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// main keeps the largest result, so these values must rise with severity. kUnreadable also stands
// for a wrong command line and for a JSON file that could not be written.
constexpr int kClean = 0;
constexpr int kFindings = 1;
constexpr int kUnreadable = 2;

// The text resources the game reads, found in the resource roots.
constexpr const char* kTextResources = "Localizable.strings";

const char* const kTellsMethod = "how often a player who never reads finds a good answer";

const char* const kUsage =
    "usage: quillmere-content-check [--resources DIR]... [--font FILE] [--strings FILE]... [--tells-json "
    "FILE]\n"
    "                               [--no-tells] [DOCUMENT.json]\n"
    "  --resources DIR  a resource root to find pictures and text resources in (repeatable; default:\n"
    "                   the build's generated resources, then the repository's resources/)\n"
    "  --font FILE      the font to measure bubble text with (default: the play screen's)\n"
    "  --strings FILE   a text-resource file to check (repeatable; default: the Localizable.strings\n"
    "                   the game reads from the resource roots)\n"
    "  --tells-json FILE  write the document's surface tells (figures, chance ranges, grade clashes) as "
    "JSON\n"
    "  --no-tells       leave the surface tells and grade clashes out (quicker)\n"
    "  DOCUMENT.json    the configuration document to check and sum up per volume\n";

// An empty field means the option was not given: main fills in roots and strings, checkDocument
// picks the font, and an empty tellsJson writes no file.
struct Options {
    std::vector<std::string> roots;
    std::string font;
    std::vector<std::string> strings;
    std::string document;
    std::string tellsJson;
    bool tells = true;
};

// Nothing when the command line is wrong; help sets wantsHelp.
std::optional<Options> parseOptions(int argc, char** argv, bool& wantsHelp) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool withValue =
            arg == "--resources" || arg == "--font" || arg == "--strings" || arg == "--tells-json";
        // An option that needs a value but comes last fails this test, matches no later branch
        // because of its leading dashes, and ends as a wrong command line. The value is taken as
        // it stands, even if it looks like an option. Repeated --resources and --strings add up in
        // order; for --font and --tells-json the last one wins.
        if (withValue && i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "--font") options.font = value;
            if (arg == "--resources") options.roots.push_back(value);
            if (arg == "--strings") options.strings.push_back(value);
            if (arg == "--tells-json") options.tellsJson = value;
        } else if (arg == "--no-tells") {
            options.tells = false;
        } else if (arg == "-h" || arg == "--help") {
            wantsHelp = true;
            // Parsing stops here, so whatever follows --help is not looked at. An unknown option
            // before it has already ended the parse without help.
            return options;
        } else if (options.document.empty() && arg.rfind("--", 0) != 0) {
            options.document = arg;
        } else {
            // Reached by an unknown option and also by a second document name, since one run takes
            // a single document.
            return std::nullopt;
        }
    }
    // The other options alone give nothing to check. Past this point, an empty strings list
    // implies that there is a document.
    if (options.document.empty() && options.strings.empty()) return std::nullopt;
    return options;
}

// text is set only on success; on false it keeps what it held.
bool readFile(const std::string& path, std::string& text) {
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        std::ostringstream buffer;
        // An empty file sets the fail state on buffer, not on in, so it still counts as read and
        // gives an empty text.
        buffer << in.rdbuf();
        if (in.bad()) return false;
        text = buffer.str();
        return true;
    } catch (const std::bad_alloc&) {
        return false; // larger than memory
    }
}

// Prints a file's findings and their count; true when none is a problem.
bool print(const std::string& file, const std::vector<ContentFinding>& findings,
           const std::vector<VolumeSummary>& volumes = {}, const std::vector<std::string>& tells = {}) {
    size_t warnings = 0;
    for (const ContentFinding& finding : findings) {
        std::cout << file << ": " << finding.toString() << "\n";
        warnings += finding.warning;
    }
    for (const VolumeSummary& volume : volumes) {
        std::cout << file << ": summary of " << volume.volume << ":\n";
        for (const std::string& line : volume.describe()) std::cout << "    " << line << "\n";
    }
    if (!tells.empty()) std::cout << file << ": surface tells (" << kTellsMethod << "):\n";
    for (const std::string& line : tells) std::cout << "    " << line << "\n";
    // The volume summaries and surface tells are already out by now, so a document without
    // findings shows them too.
    if (findings.empty()) {
        std::cout << file << ": no problems found\n";
        return true;
    }
    // Three problems and one warning print "3 problems, 1 warning" and return false; two warnings
    // alone print "2 warnings" and return true.
    const size_t problems = findings.size() - warnings;
    std::cout << file << ": ";
    if (problems > 0) std::cout << problems << (problems == 1 ? " problem" : " problems");
    if (problems > 0 && warnings > 0) std::cout << ", ";
    if (warnings > 0) std::cout << warnings << (warnings == 1 ? " warning" : " warnings");
    std::cout << "\n";
    // Warnings alone leave a document the game shows whole.
    return problems == 0;
}

// Written beside the file, then renamed over it: a reader never sees half of it.
bool writeTellsJson(const std::string& path, const ContentReport& report, bool tells) {
    // The report carries no tells when they were not asked for or could not be taken from the
    // document. The tells flag only chooses which of the two reasons is printed.
    if (!report.tells) {
        std::cerr << path << ": not written: " << (tells ? "the document is not JSON" : "--no-tells") << "\n";
        return false;
    }
    // The temporary file sits in the target's own directory, because a rename does not work across
    // file systems.
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << SurfaceTells::json(*report.tells);
        // Closing flushes the last buffered bytes, so a full disk may show only now; the stream
        // has to be tested after this, not before.
        out.close();
        if (!out) {
            std::cerr << path << ": cannot be written\n";
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::cerr << path << ": cannot be written (" << error.message() << ")\n";
        // This call overwrites error, so the message had to be printed first.
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

// kClean, kFindings or kUnreadable.
int checkDocument(const Options& options, const ResourceFinder& resources) {
    std::string text;
    if (!readFile(options.document, text)) {
        std::cerr << options.document << ": cannot be read\n";
        return kUnreadable;
    }
    const std::string font = options.font.empty() ? BubbleLayout::kFont : options.font;
    const std::unique_ptr<TextMeasure> measure = TextMeasure::create(font, BubbleLayout::kFontSize);
    // A missing font is no failure: the warning goes to stderr, the exit code stays as it is, and
    // the checker gets a null measure.
    if (!measure) {
        std::cerr << options.document << ": warning: no font to measure with (" << font
                  << "); text length not checked\n";
    }
    // The checker is handed a plain pointer while measure keeps ownership; being declared earlier,
    // measure is destroyed after the checker.
    ContentChecker checker(resources, measure.get());
    // Has to come before run, which fills the report.
    if (options.tells) checker.measureSurfaceTells();
    const ContentReport report = checker.run(text);
    const std::vector<std::string> tells =
        report.tells ? SurfaceTells::describe(*report.tells) : std::vector<std::string>{};
    const bool clean = print(options.document, report.findings, report.volumes, tells);
    // The findings are printed before this, so they are shown even when the JSON cannot be
    // written. That failure then outranks them in the exit code.
    if (!options.tellsJson.empty() && !writeTellsJson(options.tellsJson, report, options.tells))
        return kUnreadable;
    return clean ? kClean : kFindings;
}

int checkStrings(const std::string& file) {
    std::string text;
    if (!readFile(file, text)) {
        std::cerr << file << ": cannot be read\n";
        return kUnreadable;
    }
    return print(file, checkTextResources(text)) ? kClean : kFindings;
}

} // namespace

int main(int argc, char** argv) {
    bool wantsHelp = false;
    std::optional<Options> parsed = parseOptions(argc, argv, wantsHelp);
    // Tested before parsed: asked-for help goes to stdout with code 0, while a wrong command line
    // puts the same text on stderr with code 2.
    if (wantsHelp) {
        std::cout << kUsage;
        return kClean;
    }
    if (!parsed) {
        std::cerr << kUsage;
        return kUnreadable;
    }
    Options& options = *parsed;
    // A single --resources replaces both default roots instead of adding to them.
    if (options.roots.empty())
        options.roots = {QUILLMERE_BINARY_DIR "/resources", QUILLMERE_SOURCE_DIR "/resources"};
    const ResourceFinder resources(options.roots);
    if (options.strings.empty()) {
        const std::string found = resources.find(kTextResources);
        // Finding no text resources in the roots is not an error; only the document is checked
        // then.
        if (!found.empty()) options.strings.push_back(found);
    }

    int outcome = kClean;
    // A failure does not stop the run. A document with problems (1), an unreadable strings file
    // (2) and a clean one (0) are all gone through, and the exit code is 2.
    const auto worst = [&outcome](int result) { outcome = std::max(outcome, result); };
    if (!options.document.empty()) worst(checkDocument(options, resources));
    for (const std::string& file : options.strings) worst(checkStrings(file));
    return outcome;
}
