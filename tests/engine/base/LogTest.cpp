/*
 * Checks where log lines go: to the captures that are alive, to a file if one is set, and nowhere
 * if they fall below the minimum level. These settings are shared by the whole process, so each
 * test that changes one sets it back. The file carries the level in front of the tag, the captures
 * do not.
 */
#include "engine/platform/FileUtils.h"
#include "support/LogCapture.h"
#include "support/TempWritableDir.h"

#include <gtest/gtest.h>

#include <thread>

using engine::Log;
using engine::LogLevel;

namespace {

// Restores the lowest level used here when the test's scope ends, so that later tests see their
// debug lines again.
struct LevelGuard {
    ~LevelGuard() { Log::setMinimumLevel(LogLevel::Debug); }
};

} // namespace

TEST(Log, FileGetsFormattedLinesAppendedAndSinksStopWhenRemoved) {
    TempWritableDir dir;
    const std::string path = dir.file("game.log");
    // Text already in the file shows that logging appends to it instead of starting it afresh.
    ASSERT_TRUE(engine::FileUtils::getInstance().writeStringToFile("earlier\n", path));
    {
        LogCapture capture;
        Log::setFile(path);
        Log::warning("Net", "slow answer");
        // An empty path ends logging to the file; the next line reaches the capture alone.
        Log::setFile("");
        Log::info("Net", "not in the file");
        EXPECT_EQ(capture.lines(), (std::vector<std::string>{"Net: slow answer", "Net: not in the file"}));
    }
    // Destroying the inner capture must remove its own sink and leave this older one in place.
    LogCapture later;
    { LogCapture removed; }
    Log::error("Net", "after");
    EXPECT_EQ(later.lines().size(), 1u);
    EXPECT_EQ(engine::FileUtils::getInstance().getStringFromFile(path),
              "earlier\nWARNING/Net: slow answer\n");
}

TEST(Log, MinimumLevelDropsLowerLines) {
    LevelGuard guard;
    LogCapture capture;
    Log::setMinimumLevel(LogLevel::Warning);
    Log::debug("T", "d");
    Log::info("T", "i");
    Log::warning("T", "w");
    Log::error("T", "e");
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"T: w", "T: e"}));
}

TEST(Log, LinesFromManyThreadsAllArriveWhole) {
    TempWritableDir dir;
    const std::string path = dir.file("threads.log");
    LogCapture capture;
    Log::setFile(path);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i)
                Log::info("T" + std::to_string(t), std::string(40, static_cast<char>('a' + t)));
        });
    }
    for (auto& thread : threads) thread.join();
    Log::setFile("");
    EXPECT_EQ(capture.lines().size(), 800u);
    const std::string text = engine::FileUtils::getInstance().getStringFromFile(path);
    size_t lines = 0;
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos;
         start = end + 1, end = text.find('\n', start)) {
        const std::string line = text.substr(start, end - start);
        // "INFO/T" takes six characters, so index 6 holds the thread's digit: '2' gives 'c'. A
        // line mixed from two threads would not match the text rebuilt from that digit.
        const char letter = static_cast<char>('a' + (line[6] - '0'));
        EXPECT_EQ(line, "INFO/T" + std::string(1, line[6]) + ": " + std::string(40, letter));
        ++lines;
    }
    EXPECT_EQ(lines, 800u);
}
