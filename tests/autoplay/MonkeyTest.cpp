// Thousands of random touches, drags and host answers (rewards, closes and
// portal closes at random times) mixed into plays across every screen.
// The program checks as it goes that stored scores only rise and open flags
// only go from false to true, and that every finished play is stored; in the
// sanitizer build any memory fault, undefined behaviour or leak ends it with
// a report.
//
// QUILLMERE_MONKEY_SITUATIONS, QUILLMERE_MONKEY_EVENTS, QUILLMERE_MONKEY_RATE
// and QUILLMERE_MONKEY_SECONDS make each run a soak of that size, which must
// then spend its whole budget (scripts/soak.sh).
#include "support/GameFiles.h"
#include "support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace game_files;

namespace {

namespace fs = std::filesystem;

struct MonkeyRun {
    int situations = 8;
    int events = 3000;
    int rate = 10; // a second of game time: the program's default
    double seconds = 280.0;
    int leastSpent = 1000;
};

int asked(const char* name, int otherwise) {
    const char* value = std::getenv(name);
    const int number = value ? std::atoi(value) : 0;
    return number > 0 ? number : otherwise;
}

MonkeyRun runAsked() {
    MonkeyRun run;
    run.situations = asked("QUILLMERE_MONKEY_SITUATIONS", run.situations);
    run.rate = asked("QUILLMERE_MONKEY_RATE", run.rate);
    run.seconds = asked("QUILLMERE_MONKEY_SECONDS", static_cast<int>(run.seconds));
    if (const int events = asked("QUILLMERE_MONKEY_EVENTS", 0)) run.events = run.leastSpent = events;
    return run;
}

// "autoplay: 8 of 8 situations finished, 1234 random events, ..." gives 1234.
int randomEventsIn(const std::string& out) {
    const std::string summary = lastLineStartingWith(out, "autoplay: ");
    const size_t at = summary.find(" random events");
    if (at == std::string::npos) return 0;
    return std::atoi(summary.c_str() + summary.rfind(' ', at - 1) + 1);
}

class MonkeyTest : public ::testing::TestWithParam<int> {};

TEST_P(MonkeyTest, RandomTouchesAndHostAnswersBreakNothing) {
    const MonkeyRun asked = runAsked();
    const std::string root = makeTempDir("monkey");
    const std::string data = root + "data/";
    fs::create_directories(data);
    const std::string seed = std::to_string(GetParam());
    const auto run = ProgramRunner::run(
        {"--headless", "--data-dir", data, "--config-base",
         "file://" QUILLMERE_SOURCE_DIR "/resources/server", "--host",
         "movie_warmup=0.5;movie_seconds=1.5;interstitial_warmup=0.5;unclaimed=2", "--autoplay",
         std::to_string(asked.situations), "--monkey", std::to_string(asked.events), "--monkey-rate",
         std::to_string(asked.rate), "--seed", seed},
        root + "stderr.txt", asked.seconds);
    const std::string errors = readFile(root + "stderr.txt");
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    for (const char* report : {"runtime error", "AddressSanitizer", "LeakSanitizer"}) {
        EXPECT_EQ(errors.find(report), std::string::npos) << errors.substr(errors.find(report), 4000);
    }
    // Random taps start plays of their own too; the run ends as the last one asked for finishes.
    const auto played = playedIn(run.out);
    EXPECT_EQ(played.size(), static_cast<size_t>(asked.situations)) << run.out;
    // What the program reported is on disk, not only in its memory.
    {
        StoredProgress progress(data);
        EXPECT_FALSE(progress.storeWasCorrupt());
        for (const auto& each : played) {
            EXPECT_GE(progress.score(each.volume, each.stage, each.situation), each.score)
                << "volume " << each.volume << " stage " << each.stage << " situation " << each.situation;
        }
    }
    const int events = randomEventsIn(run.out);
    EXPECT_GE(events, asked.leastSpent) << lastLineStartingWith(run.out, "autoplay: ");
    std::printf("monkey run: seed %s, %zu situations, %d random events, exit %d\n", seed.c_str(),
                played.size(), events, run.exitCode);
    if (!HasFailure()) fs::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyTest, ::testing::Values(11, 12, 13, 15));

// The budget goes at the rate asked: two situations at 100 events a second
// spend all of 1500, where the default 10 a second would spend a few hundred.
TEST(MonkeyBudget, IsSpentAtTheRateAsked) {
    const std::string root = makeTempDir("monkey-rate");
    const std::string base = "file://" QUILLMERE_SOURCE_DIR "/resources/server";
    const struct {
        int rate;
        int leastSpent, mostSpent;
    } cases[] = {{100, 1500, 1500}, {10, 100, 1499}};
    for (const auto& c : cases) {
        SCOPED_TRACE("rate " + std::to_string(c.rate));
        const std::string data = root + "data-" + std::to_string(c.rate) + "/";
        fs::create_directories(data);
        const auto run =
            ProgramRunner::run({"--headless", "--data-dir", data, "--config-base", base, "--autoplay", "2",
                                "--monkey", "1500", "--monkey-rate", std::to_string(c.rate), "--seed", "4"},
                               root + "stderr.txt", 280.0);
        EXPECT_EQ(run.exitCode, 0) << run.out;
        EXPECT_EQ(playedIn(run.out).size(), 2u) << run.out;
        const int events = randomEventsIn(run.out);
        EXPECT_GE(events, c.leastSpent);
        EXPECT_LE(events, c.mostSpent);
    }
    if (!HasFailure()) fs::remove_all(root);
}

} // namespace
