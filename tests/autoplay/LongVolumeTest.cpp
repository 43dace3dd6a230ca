// The program with a volume of thirty characters, more than a page of the
// stage select screen: the autoplay, touching the screen as a player does,
// turns its pages and plays every character down to the last one.
#include "support/GameFiles.h"
#include "support/ProgramRunner.h"
#include "support/VolumeDocument.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <utility>

using namespace game_files;

namespace {

namespace fs = std::filesystem;

constexpr int kCharacters = 30;

TEST(LongVolume, TheAutoplayPlaysAThirtyCharacterVolumeToItsLastCharacter) {
    const std::string root = makeTempDir("long-volume");
    const std::string data = root + "data/";
    const std::string served = root + "server/kw-json-bucket/date/";
    fs::create_directories(data);
    fs::create_directories(served);
    writeFile(served + localizedString("app_key") + ".json",
              volumeDocument(kCharacters, StageManager::kDate1, sampleDocument()));

    // Each character's phone chat and date, and each date opens the next character of its gender.
    const auto run =
        ProgramRunner::run({"--headless", "--data-dir", data, "--config-base", "file://" + root + "server",
                            "--autoplay", std::to_string(2 * kCharacters), "--seed", "5"},
                           root + "stderr.txt", 240);
    ASSERT_EQ(run.exitCode, 0) << run.out << readFile(root + "stderr.txt");

    std::set<std::pair<int, int>> played;
    for (const Played& each : playedIn(run.out)) {
        EXPECT_EQ(each.volume, 0);
        played.insert({each.stage, each.situation});
    }
    const StoredProgress progress(data);
    for (int stage = 1; stage <= kCharacters; ++stage) {
        SCOPED_TRACE(stage);
        EXPECT_TRUE(played.count({stage, 1}) && played.count({stage, 2}));
        EXPECT_TRUE(progress.isOpen(0, stage));
        EXPECT_GE(progress.score(0, stage, 2), 0);
    }
    if (!HasFailure()) fs::remove_all(root);
}

} // namespace
