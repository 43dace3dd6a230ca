// Runs the game program itself, headless, as a player's machine would.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// POSIX leaves this declaration to the program. It is passed on so that the child runs with the
// test's own environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Returns the program's exit code, or -1 when it could not be started or was ended by a signal, so
// a crash never looks like an ordinary exit. There is no time limit: the call waits until the
// program ends.
int runProgram(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), QUILLMERE_BINARY_DIR "/quillmere");
    std::vector<char*> argv;
    // These pointers lead into the strings of arguments, so they are collected only after the
    // insertion above, which may move the strings.
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that cannot be opened gives an empty string, so the checks on its content fail.
std::string readFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class DesktopProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time apart. Process ids are
        // reused, so anything left by an earlier run is removed first.
        dir_ = fs::temp_directory_path() / ("quillmere-program-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(DesktopProgramTest, HeadlessRunReachesTheTopScreenAndWritesItsPicture) {
    const fs::path picture = dir_ / "top.png";
    const fs::path data = dir_ / "data";
    ASSERT_EQ(runProgram({"--headless", "--frames", "240", "--screenshot", picture.string(), "--data-dir", data.string()}), 0);

    const std::string png = readFile(picture);
    // The height read below ends at byte 23, so a shorter file has to stop the test here.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // PNG stores its numbers high byte first, the width at byte 16 and the height at byte 20. The
    // cast to uint8_t matters where char is signed: 640 is 00 00 02 80, and a negative 0x80 would
    // fill the upper bits with ones.
    const auto be32 = [&](size_t at) {
        return (unsigned(uint8_t(png[at])) << 24) | (unsigned(uint8_t(png[at + 1])) << 16) |
               (unsigned(uint8_t(png[at + 2])) << 8) | unsigned(uint8_t(png[at + 3]));
    };
    EXPECT_EQ(be32(16), 640u);
    EXPECT_EQ(be32(20), 1136u);

    // The sample configuration was stored, and the top screen was entered.
    EXPECT_TRUE(fs::exists(data / "data.json"));
    const std::string hostLog = readFile(data / "host-log.jsonl");
    EXPECT_NE(hostLog.find(R"({"event":"hideRectangle","place":"6"})"), std::string::npos);
    // Left without a closing brace, so the event may carry further fields.
    EXPECT_NE(hostLog.find(R"({"event":"checkUnclaimeCount")"), std::string::npos);
}

TEST_F(DesktopProgramTest, BadOptionsAreRefusedWithUsage) {
    // Comes last with no number after it, unlike in the run above.
    EXPECT_EQ(runProgram({"--frames"}), 2);
    EXPECT_EQ(runProgram({"--config-base"}), 2);
    EXPECT_EQ(runProgram({"--no-such-option"}), 2);
}

} // namespace
