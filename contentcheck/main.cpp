// quillmere-content-check: lists every problem of a configuration document
// and of the game's text resources, and sums each volume up. Exit code 0
// when all is clean (warnings at most), 1 with problems, 2 when a file cannot
// be read or the command line is wrong.

#include "BuildInfo.h"
#include "contentcheck/BubbleLayout.h"
#include "contentcheck/ContentChecker.h"
#include "contentcheck/ResourceFinder.h"
#include "contentcheck/SurfaceTells.h"
#include "contentcheck/TextMeasure.h"
#include "contentcheck/TextResourceCheck.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// The values rise with severity, because main() keeps the largest one as the exit code.
constexpr int kClean = 0;
constexpr int kFindings = 1;
constexpr int kUnreadable = 2;

// The text resources the game reads, found in the resource roots.
constexpr const char* kTextResources = "Localizable.strings";

const char* const kTellsMethod = "how often a player who never reads finds a good answer";

// Goes to standard output when asked for with --help, and to standard error when the command line
// is wrong.
const char* const kUsage =
    "usage: quillmere-content-check [--resources DIR]... [--font FILE] [--strings FILE]... [--tells-json "
    "FILE]\n"
    "                               [--no-tells] [DOCUMENT.json]\n"
    "       quillmere-content-check --help | --version\n"
    "  --resources DIR  a resource root to find pictures and text resources in (repeatable; default:\n"
    "                   the build's generated resources, then the repository's resources/)\n"
    "  --font FILE      the font to measure bubble text with (default: the play screen's)\n"
    "  --strings FILE   a text-resource file to check (repeatable; default: the Localizable.strings\n"
    "                   the game reads from the resource roots)\n"
    "  --tells-json FILE  write the document's surface tells (figures, chance ranges, grade clashes) as "
    "JSON\n"
    "  --no-tells       leave the surface tells and grade clashes out (quicker)\n"
    "  DOCUMENT.json    the configuration document to check and sum up per volume\n"
    "  --help           this text\n"
    "  --version        the version and the commit the program was built from\n"
    "exit code: 0 no problems (warnings at most), 1 problems found, 2 a file cannot be read or the\n"
    "command line is wrong\n";

// What the command line asked for. An empty string or list means the option was not given; the
// defaults are filled in later, by main() for roots and strings and by checkDocument() for the
// font.
struct Options {
    std::vector<std::string> roots;
    std::string font;
    std::vector<std::string> strings;
    std::string document;
    std::string tellsJson;
    bool tells = true;
};

// Kept apart from the options so that main() can tell a request for help or the version from a
// wrong command line.
enum class Request { Check, Help, Version };

// Nothing when the command line is wrong; --help and --version set request.
std::optional<Options> parseOptions(int argc, char** argv, Request& request) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool withValue =
            arg == "--resources" || arg == "--font" || arg == "--strings" || arg == "--tells-json";
        // An option that needs a value but stands last fails this test, matches no other branch
        // because it begins with "--", and so ends as a wrong command line.
        if (withValue && i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "--font") options.font = value;
            if (arg == "--resources") options.roots.push_back(value);
            if (arg == "--strings") options.strings.push_back(value);
            if (arg == "--tells-json") options.tellsJson = value;
        } else if (arg == "--no-tells") {
            options.tells = false;
        } else if (arg == "-h" || arg == "--help") {
            // Returns before the rest is looked at, so --help needs no document. A wrong argument
            // in front of it has already ended the parse: "--bogus --help" is an error, "--help
            // --bogus" prints the help.
            request = Request::Help;
            return options;
        } else if (arg == "--version") {
            request = Request::Version;
            return options;
        } else if (options.document.empty() && arg.rfind("--", 0) != 0) {
            // One document at most: with the name already set, a second one falls through to the
            // error branch, as does an unknown option beginning with "--".
            options.document = arg;
        } else {
            return std::nullopt;
        }
    }
    // There must be something to check: a document, or at least one --strings file. Options such
    // as --resources do not suffice alone.
    if (options.document.empty() && options.strings.empty()) return std::nullopt;
    return options;
}

// The whole of a regular file; an empty reason when it was read, else why
// not. Opened so that nothing can block (a FIFO, a device), and checked on
// the descriptor opened, so that what is read is what was checked.
std::string readFile(const std::string& path, std::string& text) {
    // With O_NONBLOCK, opening a FIFO for reading returns at once instead of waiting for a writer;
    // the type checks below then turn it away.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::strerror(errno);
    const auto closing = [](const int* descriptor) { close(*descriptor); };
    // Closes the descriptor on every return below, including those from the catch blocks. It
    // points at fd itself, so fd must be declared before it.
    const std::unique_ptr<const int, decltype(closing)> closer(&fd, closing);
    struct stat status {};
    if (fstat(fd, &status) != 0) return std::strerror(errno);
    // A directory can be opened for reading, so it has to be told apart here; it gets its own
    // message because it is a likely slip.
    if (S_ISDIR(status.st_mode)) return "a directory, not a file";
    if (!S_ISREG(status.st_mode)) return "not a regular file";
    try {
        text.clear();
        // The size just saves reallocations. The loop reads until read() returns 0, so a file that
        // grows or shrinks meanwhile is still read to its end.
        text.reserve(static_cast<size_t>(status.st_size));
        char buffer[64 * 1024];
        for (;;) {
            const ssize_t got = read(fd, buffer, sizeof buffer);
            if (got == 0) return "";
            // A signal interrupted the call before any data came; this is no failure, so the read
            // is tried again.
            if (got < 0 && errno == EINTR) continue;
            // text may hold part of the file here, so a caller must not use it unless the returned
            // reason is empty.
            if (got < 0) return std::strerror(errno);
            text.append(buffer, static_cast<size_t>(got));
        }
    } catch (const std::bad_alloc&) {
        return "larger than the memory at hand";
    } catch (const std::length_error&) {
        return "larger than the memory at hand";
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
    // The summaries and tells are already out by now, so the verdict is the last line for the
    // file.
    if (findings.empty()) {
        std::cout << file << ": no problems found\n";
        return true;
    }
    // Findings are either problems or warnings. With 5 findings of which 2 are warnings, the line
    // reads "3 problems, 2 warnings" and the result is false; with 2 warnings alone it reads "2
    // warnings" and the result is true.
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
    // Without tells there is nothing to write, and an existing file at path stays as it was. The
    // flag picks which of the two reasons is given.
    if (!report.tells) {
        std::cerr << path << ": not written: " << (tells ? "the document is not JSON" : "--no-tells") << "\n";
        return false;
    }
    // The same directory as the target, so that the rename stays within one file system.
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << SurfaceTells::json(*report.tells);
        // Closed before the test, because buffered text may not reach the disk until then; a full
        // disk can show up here first.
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
        // error is reused for the removal, so its message has to be printed before this line.
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

// kClean, kFindings or kUnreadable.
int checkDocument(const Options& options, const ResourceFinder& resources) {
    std::string text;
    // An empty reason means success, so the branch is taken when there is one.
    if (const std::string why = readFile(options.document, text); !why.empty()) {
        std::cerr << options.document << ": cannot be read: " << why << "\n";
        return kUnreadable;
    }
    const std::string font = options.font.empty() ? BubbleLayout::kFont : options.font;
    const std::unique_ptr<TextMeasure> measure = TextMeasure::create(font, BubbleLayout::kFontSize);
    if (!measure) {
        // A missing font is not fatal: the warning goes to standard error, the other checks still
        // run, and the exit code is not changed by it.
        std::cerr << options.document << ": warning: no font to measure with (" << font
                  << "); text length not checked\n";
    }
    // The checker gets a plain pointer, null without a font; measure keeps ownership and must
    // outlive the checker.
    ContentChecker checker(resources, measure.get());
    // Has to be asked for before run(), whose report carries the tells.
    if (options.tells) checker.measureSurfaceTells();
    const ContentReport report = checker.run(text);
    const std::vector<std::string> tells =
        report.tells ? SurfaceTells::describe(*report.tells) : std::vector<std::string>{};
    const bool clean = print(options.document, report.findings, report.volumes, tells);
    // The findings are printed before this, so a failed write does not hide them. It does outrank
    // them: the result is kUnreadable even for a document without problems.
    if (!options.tellsJson.empty() && !writeTellsJson(options.tellsJson, report, options.tells))
        return kUnreadable;
    return clean ? kClean : kFindings;
}

// Text resources have no volumes or tells, so print() is left with its empty defaults for both.
// Returns the same three codes as checkDocument().
int checkStrings(const std::string& file) {
    std::string text;
    if (const std::string why = readFile(file, text); !why.empty()) {
        std::cerr << file << ": cannot be read: " << why << "\n";
        return kUnreadable;
    }
    return print(file, checkTextResources(text)) ? kClean : kFindings;
}

} // namespace

int main(int argc, char** argv) {
    Request request = Request::Check;
    std::optional<Options> parsed = parseOptions(argc, argv, request);
    // Help and version are tested before parsed, so neither depends on the options being complete.
    if (request == Request::Help) {
        std::cout << kUsage;
        return kClean;
    }
    if (request == Request::Version) {
        // The pieces are joined at compile time, so both macros must expand to string literals.
        std::cout << "quillmere-content-check " QUILLMERE_VERSION " (commit " QUILLMERE_COMMIT ")\n";
        return kClean;
    }
    if (!parsed) {
        std::cerr << kUsage;
        return kUnreadable;
    }
    Options& options = *parsed;
    // Roots from the command line replace the defaults rather than adding to them. This must come
    // before the finder is built, as the search below uses it.
    if (options.roots.empty())
        options.roots = {QUILLMERE_BINARY_DIR "/resources", QUILLMERE_SOURCE_DIR "/resources"};
    const ResourceFinder resources(options.roots);
    // Runs for a document too: naming just a document also checks the game's own strings. When the
    // search finds nothing, the list stays empty and the loop below does nothing.
    if (options.strings.empty()) {
        const std::string found = resources.find(kTextResources);
        if (!found.empty()) options.strings.push_back(found);
    }

    int outcome = kClean;
    // Lets the run go on after a failure and still report the worst result: a document with
    // problems (1) followed by an unreadable strings file (2) exits with 2, and a later 0 does not
    // lower it.
    const auto worst = [&outcome](int result) { outcome = std::max(outcome, result); };
    if (!options.document.empty()) worst(checkDocument(options, resources));
    for (const std::string& file : options.strings) worst(checkStrings(file));
    return outcome;
}
