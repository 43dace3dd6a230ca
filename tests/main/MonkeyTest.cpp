// Thousands of random touches, drags and host answers (rewards, closes and
// portal closes at random times) mixed into plays across every screen.
// The program checks as it goes that stored scores only rise and open flags
// only go from false to true, and that every finished play is stored; in the
// sanitizer build any memory fault, undefined behaviour or leak ends it with
// a report.
#include "GameFiles.h"
#include "ProgramRunner.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace game_files;

namespace {

namespace fs = std::filesystem;

class MonkeyTest : public ::testing::TestWithParam<int> {};

TEST_P(MonkeyTest, RandomTouchesAndHostAnswersBreakNothing) {
    const std::string root = makeTempDir("monkey");
    const std::string data = root + "data/";
    fs::create_directories(data);
    const std::string seed = std::to_string(GetParam());
    const auto run =
        ProgramRunner::run({"--headless", "--data-dir", data, "--config-base",
                            "file://" QUILLMERE_SOURCE_DIR "/resources/server", "--host",
                            "movie_warmup=0.5;movie_seconds=1.5;interstitial_warmup=0.5;unclaimed=2",
                            "--autoplay", "8", "--monkey", "3000", "--seed", seed},
                           root + "stderr.txt", 280.0);
    const std::string errors = readFile(root + "stderr.txt");
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    for (const char* report : {"runtime error", "AddressSanitizer", "LeakSanitizer"}) {
        EXPECT_EQ(errors.find(report), std::string::npos) << errors.substr(errors.find(report), 4000);
    }
    // Random taps may start and finish a play or two more.
    EXPECT_GE(playedIn(run.out).size(), 8u) << run.out;
    int events = 0;
    const std::string summary = lastLineStartingWith(run.out, "autoplay: ");
    const size_t at = summary.find(" random events");
    if (at != std::string::npos) events = std::atoi(summary.c_str() + summary.rfind(' ', at - 1) + 1);
    EXPECT_GE(events, 1000) << summary;
    if (!HasFailure()) fs::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyTest, ::testing::Values(11, 12, 13));

} // namespace
