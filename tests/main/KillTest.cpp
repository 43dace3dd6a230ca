// The program killed at random moments, from its start-up to the middle of
// its plays and while it replaces the stage file: every next start opens the
// store and the stage file, removes what the killed write left behind, and
// no score the game had flushed is lost.
//
// QUILLMERE_KILL_ROUNDS=N makes it a soak of N kills on the same data
// directory (scripts/soak.sh).
#include "support/GameFiles.h"
#include "support/LocalHttpsServer.h"
#include "support/ProgramRunner.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <rapidjson/document.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sys/inotify.h>
#include <sys/stat.h>

using namespace game_files;

namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 10;
constexpr double kLongestLifeSeconds = 2.5;
// More than any life can play: every run ends by its kill.
constexpr int kSituationsAsked = 1000;
constexpr double kWallClockSecondsPerRound = 15.0;
// Large enough that writing it takes a while, within the download cap.
constexpr size_t kLargeDocumentPadding = 24u * 1024u * 1024u;

bool isJson(const std::string& text) {
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    return !document.HasParseError();
}

int roundsAsked() {
    const char* asked = std::getenv("QUILLMERE_KILL_ROUNDS");
    const int rounds = asked ? std::atoi(asked) : 0;
    return rounds > 0 ? rounds : kRounds;
}

// SQLite's own full check of the file, as the next start finds it: a
// connection that may write, so that the journal of a transaction the kill
// cut short is rolled back first (a read-only one could not).
std::string integrityOf(const std::string& path) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        const int result = sqlite3_exec(
            db, "PRAGMA integrity_check",
            [](void* out, int, char** values, char**) {
                *static_cast<std::string*>(out) = values[0] ? values[0] : "null";
                return 0;
            },
            &verdict, nullptr);
        if (result != SQLITE_OK) verdict = std::string("not checked: ") + sqlite3_errmsg(db);
    }
    sqlite3_close(db);
    return verdict;
}

std::vector<std::string> stageFileTemporaries(const std::string& dataDir) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dataDir)) {
        if (entry.path().filename().string().rfind("data.json.tmp-", 0) == 0) found.push_back(entry.path());
    }
    return found;
}

// A configuration base serving the sample with a long member it does not read.
std::string largeConfigBase(const std::string& root) {
    const std::string base = root + "large/";
    fs::create_directories(base + "kw-json-bucket/date");
    std::string document = sampleDocument();
    document.insert(document.find('{') + 1,
                    "\"padding\": \"" + std::string(kLargeDocumentPadding, 'x') + "\",");
    writeFile(base + "kw-json-bucket/date/quillmere_sample.json", document);
    return "file://" + base;
}

enum class Moment { Any, AfterAPlay, WhileReplacingTheStageFile };

TEST(KillTest, EveryStartAfterAKillFindsTheStoreTheStageFileAndEveryFlushedScore) {
    const std::string root = makeTempDir("kill");
    const std::string data = root + "data/";
    fs::create_directories(data);
    const std::string sampleBase = "file://" QUILLMERE_SOURCE_DIR "/resources/server";
    const std::string largeBase = largeConfigBase(root);
    const int rounds = roundsAsked();
    std::mt19937 random(20240611);
    std::vector<Played> flushed;
    const auto started = std::chrono::steady_clock::now();
    int kills = 0, ran = 0, killedWhileReplacing = 0, leftovers = 0;

    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        if (std::chrono::steady_clock::now() - started >
            std::chrono::duration<double>(kWallClockSecondsPerRound * rounds))
            break;
        // Any moment of the first seconds (start-up, top screen, the first
        // play); once a play has ended, somewhere in the next; or while the
        // downloaded stage file is being written.
        const auto moment = static_cast<Moment>(round % 3);
        const bool replacing = moment == Moment::WhileReplacingTheStageFile;
        std::vector<std::string> arguments = {"--headless",
                                              "--data-dir",
                                              data,
                                              "--config-base",
                                              replacing ? largeBase : sampleBase,
                                              "--autoplay",
                                              std::to_string(kSituationsAsked),
                                              "--seed",
                                              std::to_string(round + 1)};
        const std::vector<std::string> earlierLeftovers = stageFileTemporaries(data);
        const double life = std::uniform_real_distribution<double>(0.02, kLongestLifeSeconds)(random);
        ProgramRunner runner(arguments, root + "stderr.txt");
        ASSERT_TRUE(runner.started());
        ProgramRunner::Result result;
        if (moment == Moment::Any) result = runner.killAfter(life);
        if (moment == Moment::AfterAPlay) result = runner.killAfterLine("situation ", life, 60.0);
        if (replacing)
            result = runner.killWhen(
                [&] { return stageFileTemporaries(data).size() > earlierLeftovers.size(); }, 60.0);
        kills += result.signal != 0 ? 1 : 0;
        ++ran;
        // A line is printed only once its score was stored and flushed.
        for (const auto& each : playedIn(result.out)) flushed.push_back(each);

        // A run that got as far as a play, or as writing the stage file, had
        // started up: what earlier kills left behind is gone.
        if (moment != Moment::Any) {
            for (const auto& path : earlierLeftovers)
                EXPECT_FALSE(fs::exists(path)) << path << " survived a start";
        }
        const size_t left = stageFileTemporaries(data).size();
        if (replacing && left > 0) ++killedWhileReplacing;
        leftovers += static_cast<int>(left);

        if (fs::exists(data + "data.json")) {
            EXPECT_TRUE(isJson(readFile(data + "data.json")));
        }
        if (fs::exists(data + "settings.sqlite")) {
            EXPECT_EQ(integrityOf(data + "settings.sqlite"), "ok");
        }
        StoredProgress progress(data);
        EXPECT_FALSE(progress.storeWasCorrupt());
        for (const auto& each : flushed) {
            EXPECT_GE(progress.score(each.volume, each.stage, each.situation), each.score)
                << "volume " << each.volume << " stage " << each.stage << " situation " << each.situation;
        }
    }
    EXPECT_GE(ran, 3);
    EXPECT_GE(kills, ran / 2) << "most runs should have been killed, not ended";
    EXPECT_FALSE(flushed.empty()) << "no kill came after a finished play; the lives are too short";
    EXPECT_GE(killedWhileReplacing, 1) << "no kill came while the stage file was written";

    // And the game still starts, counts the hearts it kept and leaves nothing behind.
    const auto last =
        ProgramRunner::run({"--headless", "--data-dir", data, "--config-base", sampleBase, "--autoplay", "0"},
                           root + "stderr.txt", 120.0);
    ASSERT_EQ(last.exitCode, 0) << last.out;
    EXPECT_TRUE(isJson(readFile(data + "data.json")));
    EXPECT_TRUE(stageFileTemporaries(data).empty());
    std::printf("kill soak: %d runs, %d killed (%d while the stage file was written, %d temporaries "
                "left by kills), %zu reported scores read back\n",
                ran, kills, killedWhileReplacing, leftovers, flushed.size());
    if (!HasFailure()) fs::remove_all(root);
}

// Wakes as soon as a file named name is renamed into directory.
class RenameWatch {
public:
    RenameWatch(const std::string& directory, std::string name)
        : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), name_(std::move(name)) {
        if (fd_ >= 0) ::inotify_add_watch(fd_, directory.c_str(), IN_MOVED_TO);
    }
    ~RenameWatch() {
        if (fd_ >= 0) ::close(fd_);
    }
    RenameWatch(const RenameWatch&) = delete;
    RenameWatch& operator=(const RenameWatch&) = delete;
    bool ok() const { return fd_ >= 0; }

    // Whether the rename came, waiting for it up to milliseconds.
    bool seen(int milliseconds) {
        if (seen_) return true;
        pollfd waiting{fd_, POLLIN, 0};
        if (::poll(&waiting, 1, milliseconds) <= 0) return false;
        alignas(inotify_event) char buffer[4096];
        const ssize_t got = ::read(fd_, buffer, sizeof buffer);
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0 && name_ == event->name) seen_ = true;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
        return seen_;
    }

private:
    int fd_;
    std::string name_;
    bool seen_ = false;
};

// The stored validators (data.json.validators) as a reader checks them.
struct StoredValidators {
    bool present = false;
    std::string etag;
    uint64_t size = 0;
};

StoredValidators storedValidators(const std::string& dataDir) {
    StoredValidators found;
    const std::string path = dataDir + "data.json.validators";
    if (!fs::exists(path)) return found;
    found.present = true;
    rapidjson::Document document;
    const std::string text = readFile(path);
    document.Parse(text.c_str(), text.size());
    if (document.HasParseError() || !document.IsObject()) return found;
    if (document.HasMember("etag") && document["etag"].IsString()) found.etag = document["etag"].GetString();
    if (document.HasMember("size") && document["size"].IsUint64()) found.size = document["size"].GetUint64();
    return found;
}

// Killed the moment the downloaded data.json has been renamed into place:
// the validators stored beside it then (if any) must be its own, never the
// ones of the file it replaced. Every round serves a new document with its
// own tag, so that every start replaces the stage file.
TEST(KillTest, AKillRightAfterTheStageFileIsReplacedLeavesNoValidatorsOfTheOldFile) {
    const std::string root = makeTempDir("kill-validators");
    const std::string data = root + "data/";
    fs::create_directories(data);
    constexpr const char* kPath = "/kw-json-bucket/date/quillmere_sample.json";
    const std::string sample = sampleDocument();
    // Documents of different sizes, each with its own tag.
    const auto version = [&sample](int round) {
        std::string document = sample;
        document.insert(document.find('{') + 1,
                        "\"round\": \"" + std::string(static_cast<size_t>(round) + 1, 'r') + "\",");
        return document;
    };
    const auto tag = [](int round) { return "\"round-" + std::to_string(round) + "\""; };
    LocalHttpsServer server;
    const auto arguments = [&] {
        return std::vector<std::string>{"--headless",    "--data-dir",   data,
                                        "--config-base", server.url(""), "--ca-file",
                                        server.caFile(), "--autoplay",   "0"};
    };
    server.document(kPath, {version(0), tag(0), LocalHttpsServer::httpDate(1700000000)});
    const auto first = ProgramRunner::run(arguments(), root + "stderr.txt", 120.0);
    ASSERT_EQ(first.exitCode, 0) << first.out;
    ASSERT_EQ(storedValidators(data).etag, tag(0));

    const int rounds = std::max(roundsAsked(), 20);
    int aimed = 0, withoutValidators = 0, wrong = 0;
    for (int round = 1; round <= rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        server.document(kPath, {version(round), tag(round), LocalHttpsServer::httpDate(1700000000 + round)});
        RenameWatch watch(data, "data.json");
        ASSERT_TRUE(watch.ok());
        ProgramRunner runner(arguments(), root + "stderr.txt");
        ASSERT_TRUE(runner.started());
        const auto result = runner.killWhen([&watch] { return watch.seen(20); }, 60.0);
        if (result.signal != 0 && watch.seen(0)) ++aimed;

        const std::string stored = readFile(data + "data.json");
        EXPECT_TRUE(isJson(stored));
        const StoredValidators validators = storedValidators(data);
        if (!validators.present) {
            ++withoutValidators;
            continue;
        }
        // Which round's document is stored: its tag and its size go with it.
        int storedRound = -1;
        for (int each = round; each >= round - 1 && storedRound < 0; --each) {
            if (stored == version(each)) storedRound = each;
        }
        const bool theirs = validators.etag == tag(storedRound) && validators.size == stored.size();
        if (!theirs) ++wrong;
        EXPECT_TRUE(theirs) << "data.json is round " << storedRound << "'s (" << stored.size()
                            << " bytes); the validators name " << validators.etag << " (" << validators.size
                            << " bytes)";
    }
    EXPECT_GE(aimed, rounds / 2) << "most kills should come right after the rename";
    std::printf(
        "validator kills: %d rounds, %d killed right after the rename, %d left no validators, %d left "
        "the old file's\n",
        rounds, aimed, withoutValidators, wrong);
    if (!HasFailure()) fs::remove_all(root);
}

} // namespace
