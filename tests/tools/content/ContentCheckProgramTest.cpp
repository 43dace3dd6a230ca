/*
 * Runs the built checker as a separate process on the sample document and on altered copies of it,
 * and judges it by exit code and printed text. Each test reads the sample, swaps one known string,
 * writes the result to a temporary file and passes that path to the program. The exit codes pinned
 * here are 0 for no findings or warnings alone, 1 for problems and 2 for a file that cannot be
 * read.
 */
#include "support/SourceDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

const std::string kSample = "resources/server/kw-json-bucket/date/quillmere_sample.json";

struct Outcome {
    int exitCode = -1;
    std::string output;
};

// Runs the program on a file with the build's real resources and font.
Outcome run(const std::string& file) {
    // The quotes keep a path with spaces in one piece, and 2>&1 puts the error stream into the
    // captured output too.
    const std::string command = std::string("'") + QUILLMERE_CONTENT_CHECK + "' '" + file + "' 2>&1";
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return outcome;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) outcome.output += buffer.data();
    const int status = pclose(pipe);
    // A program ended by a signal has no exit code; it stays -1, which none of the expected codes
    // equals.
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

class TempFile {
public:
    explicit TempFile(const std::string& content) {
        // mkstemp writes the chosen name over the X's in place, so the string must be modifiable.
        std::string pattern = (fs::temp_directory_path() / "content-doc-XXXXXX").string();
        const int fd = mkstemp(pattern.data());
        if (fd >= 0) close(fd);
        path_ = pattern;
        std::ofstream(path_, std::ios::binary) << content;
    }
    ~TempFile() { fs::remove(path_); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(ContentCheckProgram, TheSampleDocumentIsClean) {
    const Outcome outcome = run(sourcePath(kSample));
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    EXPECT_EQ(outcome.output.find("warning"), std::string::npos) << outcome.output;
}

// A stray last character is worth a warning, not a failed build: the game still shows it.
TEST(ContentCheckProgram, WarningsAloneLeaveTheExitCodeClean) {
    std::string text = readText(sourcePath(kSample));
    const std::string answer = "\"うん、おいしかったよ\"";
    // Checked first, because replace would throw if the sample no longer held this answer.
    ASSERT_NE(text.find(answer), std::string::npos);
    text.replace(text.find(answer), answer.size(),
                 "\"おかげでなんとか書けそうだからお礼にラーメンおごるわ\"");
    const TempFile withWidow(text);
    const Outcome outcome = run(withWidow.path());
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    EXPECT_NE(outcome.output.find("warning: \"text_answer_"), std::string::npos) << outcome.output;
    // The colon before the 1 and the line end after it pin the count: "11 warnings" would not
    // match.
    EXPECT_NE(outcome.output.find(": 1 warning\n"), std::string::npos) << outcome.output;
}

TEST(ContentCheckProgram, ExitCodeTellsCleanFromFindingsFromUnreadable) {
    std::string broken = readText(sourcePath(kSample));
    ASSERT_FALSE(broken.empty());
    const std::string bg = "\"bg\": \"cafe.png\"";
    ASSERT_NE(broken.find(bg), std::string::npos);
    broken.replace(broken.find(bg), bg.size(), "\"bg\": \"moon.png\"");
    const TempFile withFinding(broken);
    const Outcome found = run(withFinding.path());
    EXPECT_EQ(found.exitCode, 1) << found.output;
    EXPECT_NE(found.output.find("Common/images/bg/moon.png"), std::string::npos) << found.output;
    EXPECT_NE(found.output.find(": 1 problem"), std::string::npos) << found.output;

    // Malformed JSON in a readable file counts as a finding, not as unreadable.
    const TempFile syntax("{\"status_a\": }");
    EXPECT_EQ(run(syntax.path()).exitCode, 1);

    const Outcome missing = run((fs::temp_directory_path() / "no-such-document-here.json").string());
    EXPECT_EQ(missing.exitCode, 2) << missing.output;
    EXPECT_NE(missing.output.find("cannot be read"), std::string::npos);
}
