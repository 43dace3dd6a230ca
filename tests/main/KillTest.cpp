// The program killed at random moments, from its start-up to the middle of
// its plays: every next start opens the store and the stage file, and no
// score the game had flushed is lost.
#include "GameFiles.h"
#include "ProgramRunner.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <chrono>
#include <filesystem>
#include <random>

using namespace game_files;

namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 10;
constexpr double kLongestLifeSeconds = 2.5;
constexpr double kWallClockBudgetSeconds = 150.0;

bool isJson(const std::string& text) {
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    return !document.HasParseError();
}

TEST(KillTest, EveryStartAfterAKillFindsTheStoreTheStageFileAndEveryFlushedScore) {
    const std::string root = makeTempDir("kill");
    const std::string data = root + "data/";
    fs::create_directories(data);
    const std::vector<std::string> base = {"--headless", "--data-dir", data, "--config-base",
                                           "file://" QUILLMERE_SOURCE_DIR "/resources/server"};
    std::mt19937 random(20240611);
    std::vector<Played> flushed;
    const auto started = std::chrono::steady_clock::now();
    int kills = 0;
    int rounds = 0;

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        if (std::chrono::steady_clock::now() - started >
            std::chrono::duration<double>(kWallClockBudgetSeconds))
            break;
        std::vector<std::string> arguments = base;
        for (const std::string each : {"--autoplay", "40", "--seed"}) arguments.push_back(each);
        arguments.push_back(std::to_string(round + 1));
        // Even rounds die at any moment of their first seconds (start-up, top
        // screen, the first play); odd ones once a play has ended, somewhere in the next.
        const double life = std::uniform_real_distribution<double>(0.02, kLongestLifeSeconds)(random);
        ProgramRunner runner(arguments, root + "stderr.txt");
        ASSERT_TRUE(runner.started());
        const auto result =
            round % 2 == 0 ? runner.killAfter(life) : runner.killAfterLine("situation ", life, 60.0);
        kills += result.signal != 0 ? 1 : 0;
        ++rounds;
        // A line is printed only once its score was stored and flushed.
        for (const auto& each : playedIn(result.out)) flushed.push_back(each);

        if (fs::exists(data + "data.json")) {
            EXPECT_TRUE(isJson(readFile(data + "data.json")));
        }
        StoredProgress progress(data);
        EXPECT_FALSE(progress.storeWasCorrupt());
        for (const auto& each : flushed) {
            EXPECT_GE(progress.score(each.volume, each.stage, each.situation), each.score)
                << "volume " << each.volume << " stage " << each.stage << " situation " << each.situation;
        }
    }
    EXPECT_GE(rounds, 2);
    EXPECT_GE(kills, rounds / 2) << "most runs should have been killed, not ended";
    EXPECT_FALSE(flushed.empty()) << "no kill came after a finished play; the lives are too short";

    // And the game still starts and counts the hearts it kept.
    std::vector<std::string> arguments = base;
    arguments.push_back("--autoplay");
    arguments.push_back("0");
    const auto last = ProgramRunner::run(arguments, root + "stderr.txt", 120.0);
    ASSERT_EQ(last.exitCode, 0) << last.out;
    EXPECT_TRUE(isJson(readFile(data + "data.json")));
    if (!HasFailure()) fs::remove_all(root);
}

} // namespace
