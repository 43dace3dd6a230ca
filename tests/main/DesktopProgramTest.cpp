// Runs the game program itself, headless, as a player's machine would.
#include "BuildInfo.h"
#include "engine/render/Image.h"
#include "support/GameFiles.h"
#include "support/ProgramRunner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class DesktopProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("quillmere-program-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The program's exit code; -1 when it did not end by itself within two minutes.
    int runProgram(const std::vector<std::string>& arguments) const {
        return ProgramRunner::run(arguments, (dir_ / "errors.txt").string(), 120).exitCode;
    }

    fs::path dir_;
};
TEST_F(DesktopProgramTest, HeadlessRunReachesTheTopScreenAndWritesItsPicture) {
    const fs::path picture = dir_ / "top.png";
    const fs::path data = dir_ / "data";
    ASSERT_EQ(runProgram({"--headless", "--frames", "240", "--screenshot", picture.string(), "--data-dir",
                          data.string()}),
              0);

    const std::string png = game_files::readFile(picture.string());
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    const auto be32 = [&](size_t at) {
        return (unsigned(uint8_t(png[at])) << 24) | (unsigned(uint8_t(png[at + 1])) << 16) |
               (unsigned(uint8_t(png[at + 2])) << 8) | unsigned(uint8_t(png[at + 3]));
    };
    EXPECT_EQ(be32(16), 640u);
    EXPECT_EQ(be32(20), 1136u);

    // The sample configuration was stored, and the top screen was entered.
    EXPECT_TRUE(fs::exists(data / "data.json"));
    const std::string hostLog = game_files::readFile((data / "host-log.jsonl").string());
    EXPECT_NE(hostLog.find(R"({"event":"hideRectangle","place":"6"})"), std::string::npos);
    EXPECT_NE(hostLog.find(R"({"event":"checkUnclaimeCount")"), std::string::npos);
}

// An autoplay run headless draws no frame between its pictures; the
// program's own last-frame picture is still the whole last frame: the top
// screen with the host's banner over it, as a run that draws every frame ends.
TEST_F(DesktopProgramTest, AnAutoplayThatDrawsNothingStillPicturesItsLastFrame) {
    const fs::path everyFrame = dir_ / "every-frame.png";
    const fs::path autoplay = dir_ / "autoplay.png";
    ASSERT_EQ(runProgram({"--headless", "--frames", "240", "--screenshot", everyFrame.string(), "--data-dir",
                          (dir_ / "a").string()}),
              0);
    ASSERT_EQ(runProgram({"--headless", "--autoplay", "0", "--screenshot", autoplay.string(), "--data-dir",
                          (dir_ / "b").string()}),
              0);
    const engine::Image drawn = engine::Image::loadFromFile(everyFrame.string());
    const engine::Image skipped = engine::Image::loadFromFile(autoplay.string());
    ASSERT_FALSE(drawn.isEmpty());
    ASSERT_EQ(skipped.getWidth(), drawn.getWidth());
    ASSERT_EQ(skipped.getHeight(), drawn.getHeight());
    // The top screen's floating hearts move between the two moments; a
    // stale splash or an empty frame differs everywhere.
    const std::vector<uint8_t>& a = drawn.getPixels();
    const std::vector<uint8_t>& b = skipped.getPixels();
    double difference = 0;
    for (size_t i = 0; i < a.size(); ++i) difference += std::abs(int(a[i]) - int(b[i]));
    EXPECT_LT(difference / static_cast<double>(a.size()), 2.0);
    // The banner strip at the bottom is the host's, drawn over the game.
    const auto pixel = [&](const std::vector<uint8_t>& pixels, size_t x, size_t y) {
        const size_t at = (y * static_cast<size_t>(drawn.getWidth()) + x) * 4;
        return std::vector<int>{pixels[at], pixels[at + 1], pixels[at + 2]};
    };
    const size_t bannerY = static_cast<size_t>(drawn.getHeight()) - 20;
    EXPECT_EQ(pixel(b, 20, bannerY), pixel(a, 20, bannerY));
}

// As command-line users expect: usage on standard output and exit 0; the
// version and the build's commit (they were refused as unknown options, exit 2).
TEST_F(DesktopProgramTest, HelpAndVersionAreAnsweredOnStandardOutputWithExitZero) {
    const std::string errors = (dir_ / "errors.txt").string();
    const auto help = ProgramRunner::run({"--help"}, errors, 60);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("usage: quillmere ", 0), 0u) << help.out;
    for (const char* option : {"--headless", "--content FILE", "--warp", "--read-through DIR", "--version"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    EXPECT_EQ(game_files::readFile(errors), "");
    EXPECT_EQ(ProgramRunner::run({"--headless", "--help", "--frames", "x"}, errors, 60).exitCode, 0)
        << "help whatever else the line says";

    const auto version = ProgramRunner::run({"--version"}, errors, 60);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out,
              std::string("quillmere ") + QUILLMERE_VERSION + " (commit " + QUILLMERE_COMMIT + ")\n");
    EXPECT_NE(std::string(QUILLMERE_VERSION), "");
    EXPECT_NE(std::string(QUILLMERE_COMMIT), "");
    EXPECT_EQ(game_files::readFile(errors), "");
}

TEST_F(DesktopProgramTest, BadOptionsAreRefusedWithUsage) {
    EXPECT_EQ(runProgram({"--frames"}), 2);
    EXPECT_EQ(runProgram({"--config-base"}), 2);
    EXPECT_EQ(runProgram({"--no-such-option"}), 2);
}

} // namespace
