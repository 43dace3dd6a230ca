/*
 * Runs the built content check program through the shell and judges it as a caller would, by exit
 * code and printed text. Documents are made by altering the sample or from a fixture, written to a
 * TempFile and passed by path; runCommand collects the output and the exit code. The codes checked
 * are 0 for no problems, even with warnings, 1 for problems found, and 2 for a wrong call or a
 * file that cannot be read or written. Error output is merged into the text, except where a test
 * is about standard output alone.
 */
#include "TellFixture.h"
#include "engine/platform/HttpClient.h"
#include "support/FileText.h"
#include "support/SourceDir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

const std::string kSample = "resources/server/kw-json-bucket/date/quillmere_sample.json";

// The exit code stays -1 when the command could not be started or did not end by exiting, so it
// matches none of the codes the tests expect.
struct Outcome {
    int exitCode = -1;
    std::string output;
};

// Runs the shell command; the outcome holds what it wrote to standard output.
Outcome runCommand(const std::string& command) {
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return outcome;
    // A line longer than the buffer arrives in several pieces, which are simply appended one after
    // the other.
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) outcome.output += buffer.data();
    // pclose waits for the command and gives its wait status, from which the exit code still has
    // to be taken. The pipe is read to its end first, so the command can write its whole output.
    const int status = pclose(pipe);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

// The quotes keep a path with blanks in one piece, and the blank at the end separates the
// arguments appended to it.
const std::string kProgram = std::string("'") + QUILLMERE_CONTENT_CHECK + "' ";

// Runs the program with the build's real resources and font, on a document
// or on the arguments given; its error output read with its output.
Outcome runWith(const std::string& arguments) { return runCommand(kProgram + arguments + " 2>&1"); }

// The path goes between single quotes, so it must not contain one itself.
Outcome run(const std::string& file) { return runWith("'" + file + "'"); }

// Owns a file in the temporary directory for as long as the object lives, so the object must
// outlast the run of the program that reads it.
class TempFile {
public:
    explicit TempFile(const std::string& content) {
        std::string pattern = (fs::temp_directory_path() / "content-doc-XXXXXX").string();
        // mkstemp writes the name it chose over the X's in pattern and creates the file, which
        // reserves the name. The descriptor isn't needed: the content is written through a stream
        // opened by name.
        const int fd = mkstemp(pattern.data());
        if (fd >= 0) close(fd);
        path_ = pattern;
        // The unnamed stream is closed at the end of this statement, so the content is on disk
        // before the constructor returns. Binary mode keeps the bytes as given.
        std::ofstream(path_, std::ios::binary) << content;
    }
    ~TempFile() { fs::remove(path_); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

std::string readText(const std::string& path) { return readFileText(path); }

} // namespace

// The sample is clean of every finding, its surface tells and grade clashes
// included.
TEST(ContentCheckProgram, TheSampleDocumentIsClean) {
    const Outcome outcome = runWith("'" + sourcePath(kSample) + "'");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    // The exit code alone would not do: it is 0 with warnings too.
    EXPECT_EQ(outcome.output.find("warning"), std::string::npos) << outcome.output;
}

// A stray last character is worth a warning, not a failed build: the game still shows it.
TEST(ContentCheckProgram, WarningsAloneLeaveTheExitCodeClean) {
    std::string text = readText(sourcePath(kSample));
    // The first answer of the document, whatever it says.
    const std::string member = "\"text_answer_1\": \"";
    const size_t start = text.find(member);
    ASSERT_NE(start, std::string::npos);
    // The member text ends with the value's opening quote, so value is the position of that quote.
    // For "text_answer_1": "abc" found at 0, value is 17 and end is 21, and the five characters
    // from quote to quote are replaced.
    const size_t value = start + member.size() - 1;
    const size_t end = text.find('"', value + 1);
    ASSERT_NE(end, std::string::npos);
    text.replace(value, end + 1 - value, "\"おかげでなんとか書けそうだからお礼にラーメンおごるわ\"");
    const TempFile withWidow(text);
    // The surface tells are switched off so that their warnings cannot add to the one planted
    // here, which is counted below.
    const Outcome outcome = runWith("--no-tells '" + withWidow.path() + "'");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    EXPECT_NE(outcome.output.find("warning: \"text_answer_"), std::string::npos) << outcome.output;
    // The newline is part of the search, so "1 warnings" or further words after the count would
    // not pass.
    EXPECT_NE(outcome.output.find(": 1 warning\n"), std::string::npos) << outcome.output;
}

TEST(ContentCheckProgram, ExitCodeTellsCleanFromFindingsFromUnreadable) {
    std::string broken = readText(sourcePath(kSample));
    ASSERT_FALSE(broken.empty());
    const std::string bg = "\"bg\": \"cafe.png\"";
    ASSERT_NE(broken.find(bg), std::string::npos);
    // Only the first mention of the picture is changed, which is why exactly one problem is
    // expected.
    broken.replace(broken.find(bg), bg.size(), "\"bg\": \"moon.png\"");
    const TempFile withFinding(broken);
    const Outcome found = run(withFinding.path());
    EXPECT_EQ(found.exitCode, 1) << found.output;
    EXPECT_NE(found.output.find("Common/images/bg/moon.png"), std::string::npos) << found.output;
    EXPECT_NE(found.output.find(": 1 problem"), std::string::npos) << found.output;

    // A syntax error counts as a problem of a document that could be read, so it gives 1; the file
    // that doesn't exist gives 2.
    const TempFile syntax("{\"status_a\": }");
    EXPECT_EQ(run(syntax.path()).exitCode, 1);

    const Outcome missing = run((fs::temp_directory_path() / "no-such-document-here.json").string());
    EXPECT_EQ(missing.exitCode, 2) << missing.output;
    EXPECT_NE(missing.output.find("cannot be read"), std::string::npos);
}

// Each volume's summary follows the findings, four lines of counts.
TEST(ContentCheckProgram, PrintsASummaryOfEachVolume) {
    const Outcome outcome = run(sourcePath(kSample));
    for (const char* volume :
         {"data_date_1", "data_date_2", "data_date_3", "data_friend_1", "data_friend_2", "data_friend_3"}) {
        SCOPED_TRACE(volume);
        // The counts may change with the sample, but the layout is fixed. Each volume needs at
        // least one character, since its number must start with 1 to 9. The dot doesn't match a
        // newline, so ".*" covers only the rest of the grades line.
        const std::regex summary(
            std::string(": summary of ") + volume +
            ":\n    [1-9][0-9]* characters, [0-9]+ questions \\([0-9]+ phone chat, [0-9]+ date\\) in [0-9]+ "
            "situations\n    grades per question \\(good/normal/bad\\): [0-9]/[0-9]/[0-9] in [0-9]+.*\n"
            "    good answer at place 1, 2, 3, 4: [0-9]+, [0-9]+, [0-9]+, [0-9]+ of [0-9]+ \\([0-9]+ %, "
            "[0-9]+ %, "
            "[0-9]+ %, [0-9]+ %\\)\n    good answer the longest: [0-9]+ of [0-9]+ \\([0-9]+ %\\)\n");
        EXPECT_TRUE(std::regex_search(outcome.output, summary)) << outcome.output;
    }
}

TEST(ContentCheckProgram, ADocumentOverTheDownloadCapIsAProblemNamingBothSizes) {
    std::string text = readText(sourcePath(kSample));
    ASSERT_FALSE(text.empty());
    // The cap comes from the game's own default settings, so the byte counts follow a change to
    // it; the "64.0 MiB" in the expected text does not and would have to be changed by hand.
    const size_t cap = engine::HttpSettings{}.maxBodyBytes;
    text.resize(cap + 1, ' '); // blanks after the value: still one JSON value
    const TempFile large(text);
    const Outcome outcome = runWith("--no-tells '" + large.path() + "'");
    EXPECT_EQ(outcome.exitCode, 1) << outcome.output;
    // One byte over the cap, both sizes round to 64.0 MiB; only the byte counts tell them apart.
    EXPECT_NE(outcome.output.find(": the document is " + std::to_string(cap + 1) +
                                  " bytes (64.0 MiB), more than the game's download cap of " +
                                  std::to_string(cap) + " bytes (64.0 MiB)"),
              std::string::npos)
        << outcome.output;
    EXPECT_NE(outcome.output.find(": 1 problem\n"), std::string::npos) << outcome.output;
}

// Without --strings the program checks the Localizable.strings the game
// reads from the resource roots; with it, the files given.
TEST(ContentCheckProgram, ChecksTextResourcesAsTheGameReadsThem) {
    const Outcome sample = run(sourcePath(kSample));
    EXPECT_NE(sample.output.find("/resources/Localizable.strings: no problems found\n"), std::string::npos)
        << sample.output;

    const TempFile broken(
        "\"app_key\" = \"quillmere_sample\";\n\"privacy_url\" = \"https://a.example/?p=1\";\n");
    const Outcome found = runWith("--strings '" + broken.path() + "'");
    EXPECT_EQ(found.exitCode, 1) << found.output;
    EXPECT_NE(found.output.find(broken.path() + ": line 2: \"privacy_url\": the game reads the value as "
                                                "\"https://a.example/?p\""),
              std::string::npos)
        << found.output;
    EXPECT_EQ(found.output.find("summary of"), std::string::npos) << "no document given: " << found.output;

    const Outcome missing =
        runWith("--strings '" + (fs::temp_directory_path() / "no-such-strings-here.strings").string() + "'");
    EXPECT_EQ(missing.exitCode, 2) << missing.output;
    EXPECT_NE(missing.output.find("cannot be read"), std::string::npos) << missing.output;
}

TEST(ContentCheckProgram, NothingToCheckIsAUsageError) {
    // A font alone is no input: neither a document nor a strings file is given.
    const Outcome outcome = runWith("--font x.ttf");
    EXPECT_EQ(outcome.exitCode, 2) << outcome.output;
    EXPECT_NE(outcome.output.find("usage: quillmere-content-check"), std::string::npos) << outcome.output;
}

// What is not a regular file cannot be read (exit 2), and the program does
// not wait for a writer that never comes.
TEST(ContentCheckProgram, WhatIsNotARegularFileCannotBeRead) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // directory.
    const fs::path dir = fs::temp_directory_path() / ("content-check-special-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string fifo = (dir / "fifo").string();
    // Opening a FIFO for reading normally blocks until someone opens it for writing, and nobody
    // does here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& arguments : {"'" + fifo + "'", "--strings '" + fifo + "'",
                                         "'" + dir.string() + "'", "--strings '" + dir.string() + "'"}) {
        SCOPED_TRACE(arguments);
        // A program that waits for the FIFO's writer is stopped (exit 124).
        const Outcome outcome = runCommand("timeout 60 " + kProgram + arguments + " 2>&1");
        EXPECT_EQ(outcome.exitCode, 2) << outcome.output;
        EXPECT_NE(outcome.output.find(": cannot be read: "), std::string::npos) << outcome.output;
        // The file must not be reported as unreadable and then also as free of problems, neither
        // the FIFO nor, in the next check, the directory.
        EXPECT_EQ(outcome.output.find("fifo: no problems"), std::string::npos) << outcome.output;
        EXPECT_EQ(outcome.output.find(dir.filename().string() + ": no problems"), std::string::npos)
            << outcome.output;
    }
    fs::remove_all(dir);
}

TEST(ContentCheckProgram, HelpAndVersionGoToStandardOutput) {
    // Error output is thrown away here instead of merged, so text printed to the wrong stream
    // would be missing and fail the test.
    const std::string quiet = " 2>/dev/null";
    const Outcome help = runCommand(kProgram + "--help" + quiet);
    EXPECT_EQ(help.exitCode, 0);
    // rfind with position 0 only looks at the start, so the usage line must come first.
    EXPECT_EQ(help.output.rfind("usage: quillmere-content-check", 0), 0u) << help.output;
    EXPECT_NE(help.output.find("--version"), std::string::npos) << help.output;
    const Outcome version = runCommand(kProgram + "--version" + quiet);
    EXPECT_EQ(version.exitCode, 0);
    // The whole output has to match, as in "quillmere-content-check 1.2.3 (commit 0a1b2c3-dirty)".
    // "unknown" stands without a "-dirty".
    EXPECT_TRUE(
        std::regex_match(version.output, std::regex("quillmere-content-check [0-9]+\\.[0-9]+\\.[0-9]+ "
                                                    "\\(commit ([0-9a-f]{7,}(-dirty)?|unknown)\\)\n")))
        << version.output;
}

// The surface tells follow the volumes' summaries, their warnings count as
// warnings (the exit code stays clean), and --tells-json writes the figures.
TEST(ContentCheckProgram, PrintsAndWritesTheSurfaceTells) {
    // Only answers graded 2 get the "！", so choosing the answer that has it is right each time:
    // the 100 % expected below.
    const TempFile planted(tellfixture::document(
        7, [](tellfixture::Writer&, int grade) { return grade == 2 ? std::string("！") : std::string(); }));
    const std::string json = (fs::temp_directory_path() / "content-tells.json").string();
    const Outcome outcome = runWith("--tells-json '" + json + "' '" + planted.path() + "'");
    EXPECT_EQ(outcome.exitCode, 1) << outcome.output; // the fixture lacks settings and volumes
    EXPECT_NE(outcome.output.find(": surface tells ("), std::string::npos) << outcome.output;
    EXPECT_NE(outcome.output.find(
                  "\n    document: 144 questions that count, 24 situations\n        best rule 100 % "
                  "(has ！) — chance "),
              std::string::npos)
        << outcome.output;
    EXPECT_NE(outcome.output.find("data_date_1: warning: surface tell: choosing the answer that has ！"),
              std::string::npos)
        << outcome.output;
    const std::string written = readText(json);
    fs::remove(json);
    EXPECT_NE(written.find("\"best_rule_name\": \"has ！\""), std::string::npos) << written;
    // No partly written file may be left beside the finished one.
    EXPECT_FALSE(fs::exists(json + ".part"));

    // The same document gave exit code 1 above; a figures file that cannot be written turns that
    // into 2.
    const Outcome unwritable = runWith("--tells-json /no-such-dir/tells.json '" + planted.path() + "'");
    EXPECT_EQ(unwritable.exitCode, 2) << unwritable.output;
    EXPECT_NE(unwritable.output.find("/no-such-dir/tells.json: cannot be written"), std::string::npos)
        << unwritable.output;
}
