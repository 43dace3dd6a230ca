/*
 * Checks the store's promises through its public calls and, independently, through the SQLite file
 * it leaves on disk. Writes are held in memory until flush() or close() commits them, and reads
 * see pending changes before stored ones. The tests close and reopen the one shared store on
 * temporary files, count committed rows over a second connection, and spoil, lock or obstruct the
 * file to see when it is moved aside and when it is left alone. The last test kills a writing
 * child process to show that a flush that returned is kept whole.
 */
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"
#include "support/TempWritableDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <random>
#include <sys/wait.h>

using engine::FileUtils;
using engine::KeyValueStore;

namespace {

class KeyValueStoreTest : public ::testing::Test {
protected:
    KeyValueStore& store = KeyValueStore::getInstance();
    TempWritableDir dir;

    void reopen() { ASSERT_TRUE(store.open(dir.storePath())); }
};

// Rows committed to the file, seen through a separate connection.
int committedRows(const std::string& path) {
    sqlite3* db = nullptr;
    // Stays -1 when the file cannot be opened or the query fails, so neither is mistaken for an
    // empty table, which gives 0.
    int rows = -1;
    // Read-only, so that counting never creates a missing file.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_exec(
            db, "SELECT COUNT(*) FROM entries",
            [](void* out, int, char** values, char**) {
                *static_cast<int*>(out) = std::atoi(values[0]);
                // Zero tells sqlite3_exec to carry on; any other value would abort the query.
                return 0;
            },
            &rows, nullptr);
    }
    // Needed after a failed open too, since SQLite usually hands back a handle even then; closing
    // a null one does nothing.
    sqlite3_close(db);
    return rows;
}

std::vector<std::filesystem::path> asideFiles(const std::string& directory) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        // A match at position 0 makes this a prefix test, so settings.sqlite itself is not counted
        // and the rest of the name may vary.
        if (entry.path().filename().string().find("settings.sqlite.corrupt-") == 0)
            found.push_back(entry.path());
    }
    return found;
}

} // namespace

TEST_F(KeyValueStoreTest, TypedValuesSurviveFlushAndReopenAndReadOnlyAsTheirType) {
    // The quote would end a string literal and the rest would drop the table if the key were
    // pasted into the SQL text.
    const std::string trickyKey = "stage_open_1_2'); DROP TABLE entries; --";
    store.setBoolForKey("already_review", true);
    // Spells the smallest int: 2147483648 does not fit an int, so negating that literal would give
    // a wider type.
    store.setIntegerForKey("stage_score_0_1_2", -2147483647 - 1);
    store.setFloatForKey("volume", 0.25f);
    // One third has no exact binary form, so the exact comparison below fails if any digit is lost
    // on the way to the file.
    store.setDoubleForKey("ratio", 1.0 / 3.0);
    // The explicit length carries the constructor past the embedded null byte, so the store has to
    // keep the value by length as well.
    store.setStringForKey("name", std::string("はな\0ko", 8));
    store.setIntegerForKey(trickyKey, 7);

    // Runs twice: first the pending writes answer, then the values read after reopening.
    const auto check = [&](const char* when) {
        EXPECT_TRUE(store.getBoolForKey("already_review")) << when;
        EXPECT_EQ(store.getIntegerForKey("stage_score_0_1_2"), -2147483647 - 1) << when;
        EXPECT_EQ(store.getFloatForKey("volume"), 0.25f) << when;
        EXPECT_EQ(store.getDoubleForKey("ratio"), 1.0 / 3.0) << when;
        EXPECT_EQ(store.getStringForKey("name"), std::string("はな\0ko", 8)) << when;
        EXPECT_EQ(store.getIntegerForKey(trickyKey), 7) << when;
    };
    check("pending");
    ASSERT_TRUE(store.flush());
    reopen();
    check("after reopening");

    // Absent keys and keys of another type give the caller's default.
    const struct {
        const char* key;
        // True when the getter gave back the default. The stored bool true read as an int, for
        // example, must give 42 and not 1.
        std::function<bool()> givesDefault;
    } defaults[] = {
        {"absent bool", [&] { return store.getBoolForKey("absent", true); }},
        {"absent int", [&] { return store.getIntegerForKey("absent", 42) == 42; }},
        {"absent string", [&] { return store.getStringForKey("absent", "d") == "d"; }},
        {"bool read as int", [&] { return store.getIntegerForKey("already_review", 42) == 42; }},
        {"int read as bool", [&] { return !store.getBoolForKey("stage_score_0_1_2", false); }},
        {"float read as double", [&] { return store.getDoubleForKey("volume", 9.0) == 9.0; }},
        {"string read as int", [&] { return store.getIntegerForKey("name", 42) == 42; }},
    };
    for (const auto& d : defaults) EXPECT_TRUE(d.givesDefault()) << d.key;
    EXPECT_EQ(committedRows(dir.storePath()), 6) << "the key was bound, not spliced into the SQL";
}

TEST_F(KeyValueStoreTest, WritesReachTheFileOnlyWhenFlushedAndReadsSeeThemBefore) {
    store.setIntegerForKey("a", 1);
    store.setIntegerForKey("b", 2);
    EXPECT_EQ(store.getIntegerForKey("a"), 1);
    // Zero and not -1: the file and its table exist already, but hold no rows.
    EXPECT_EQ(committedRows(dir.storePath()), 0);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(committedRows(dir.storePath()), 2);
    EXPECT_EQ(store.getIntegerForKey("a"), 1) << "a committed value reads back without reopening";

    store.deleteValueForKey("a");
    store.setIntegerForKey("b", 3);
    EXPECT_FALSE(store.hasKey("a")) << "a pending deletion hides the stored value";
    EXPECT_EQ(store.getIntegerForKey("a", -1), -1);
    // The deletion of a and the new value of b are both pending, so the file still has the two
    // rows of the first flush.
    EXPECT_EQ(committedRows(dir.storePath()), 2);

    ASSERT_TRUE(store.flush());
    EXPECT_FALSE(store.hasKey("a")) << "a committed deletion stays deleted";
    EXPECT_EQ(store.getIntegerForKey("b"), 3);
    store.setIntegerForKey("b", 4);
    store.close(); // closing flushes
    // One row is left: a was deleted by the second flush, and b was overwritten under its key, not
    // added again.
    EXPECT_EQ(committedRows(dir.storePath()), 1);
    reopen();
    EXPECT_FALSE(store.hasKey("a"));
    EXPECT_EQ(store.getIntegerForKey("b"), 4);
}

TEST_F(KeyValueStoreTest, FirstUseAfterCloseOpensTheDefaultFileInTheWritableDirectory) {
    store.close();
    // No open() comes before this: the setter itself has to open the store.
    store.setBoolForKey("SoundEnable", true);
    EXPECT_EQ(store.getPath(), FileUtils::getInstance().getWritablePath() + "settings.sqlite");
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(committedRows(dir.storePath()), 1);
}

// Opened in the background, the store answers as if opened by its first
// access: what was stored, a bad file moved aside, writes that reach the file.
TEST_F(KeyValueStoreTest, OpenedInTheBackgroundItAnswersAsIfOpenedByTheFirstAccess) {
    store.setIntegerForKey("score_0_1", 80);
    ASSERT_TRUE(store.flush());
    store.close();
    store.openInBackground();
    // May come while the background opening is still at work, and must give the stored value all
    // the same, not the default.
    EXPECT_EQ(store.getIntegerForKey("score_0_1"), 80);
    EXPECT_EQ(store.getPath(), dir.storePath());
    store.openInBackground(); // open already: nothing happens
    store.setIntegerForKey("score_0_2", 60);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(committedRows(dir.storePath()), 2);

    store.close();
    // A run of x bytes lacks the header of an SQLite database, so the opening has to find the file
    // unusable.
    ASSERT_TRUE(FileUtils::getInstance().writeStringToFile(std::string(4096, 'x'), dir.storePath()));
    // Created before the opening starts, so that a line logged from the background is caught too.
    LogCapture log;
    store.openInBackground();
    // This access needs the opening to be finished, which is why the log and the directory can be
    // checked straight after it.
    EXPECT_FALSE(store.hasKey("score_0_1"));
    EXPECT_TRUE(log.contains(".corrupt-"));
    EXPECT_EQ(asideFiles(dir.path()).size(), 1u);
    EXPECT_TRUE(store.isSaved());

    // Closed before anything asked: the reading ends first, nothing is lost.
    store.setIntegerForKey("score_0_3", 40);
    ASSERT_TRUE(store.flush());
    store.close();
    store.openInBackground();
    store.close();
    // Only score_0_3 is there: the two earlier scores went when the file was overwritten with x
    // bytes.
    EXPECT_EQ(committedRows(dir.storePath()), 1);
}

TEST_F(KeyValueStoreTest, UnusableFileIsMovedAsideAndAFreshStoreStarts) {
    const auto randomBytes = [](const std::string& path) {
        // The fixed seed gives the same bytes on every run.
        std::mt19937 random(7);
        std::string bytes(8192, '\0');
        for (auto& byte : bytes) byte = static_cast<char>(random());
        ASSERT_TRUE(FileUtils::getInstance().writeStringToFile(bytes, path));
    };
    // Relies on the store being closed: its first write opens the default file in the writable
    // directory, and that has to be path for the resize to hit it. The 2000 values of 100 bytes
    // take at least 200,000 bytes, so halving the file cuts off pages the database still counts
    // on.
    const auto truncatedDatabase = [this](const std::string& path) {
        for (int i = 0; i < 2000; ++i)
            store.setStringForKey("key" + std::to_string(i), std::string(100, 'v'));
        ASSERT_TRUE(store.flush());
        // Commits and lets go of the file before it is cut.
        store.close();
        std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
    };
    // A sound SQLite file without the entries table, so being readable as a database is not enough
    // to be accepted.
    const auto foreignDatabase = [](const std::string& path) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "CREATE TABLE photos(id INTEGER, data BLOB)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    };
    const struct {
        const char* name;
        std::function<void(const std::string&)> spoil;
    } cases[] = {
        {"random bytes", randomBytes},
        {"truncated database", truncatedDatabase},
        {"another program's database", foreignDatabase},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempWritableDir caseDir;
        const std::string path = caseDir.storePath();
        store.close();
        c.spoil(path);
        // Read before open(), which moves the file; the copy set aside must match it byte for
        // byte.
        const std::string spoiled = FileUtils::getInstance().getStringFromFile(path);

        LogCapture log;
        // True although the file was unusable, because a fresh store now stands in its place.
        EXPECT_TRUE(store.open(path));
        EXPECT_TRUE(log.contains(".corrupt-"));
        const auto aside = asideFiles(caseDir.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(FileUtils::getInstance().getStringFromFile(aside.front()), spoiled)
            << "kept for inspection";

        // The truncated database did hold key1 once: nothing is salvaged from a file that was
        // moved aside.
        EXPECT_FALSE(store.hasKey("key1"));
        store.setIntegerForKey("stage_open_0_1", 1);
        ASSERT_TRUE(store.flush());
        EXPECT_TRUE(store.open(path));
        EXPECT_EQ(store.getIntegerForKey("stage_open_0_1"), 1);
        EXPECT_EQ(asideFiles(caseDir.path()).size(), 1u) << "the fresh store is not moved aside again";
    }
}

TEST_F(KeyValueStoreTest, StoreOutOfReachIsLeftAloneAndValuesStayInMemory) {
    store.setIntegerForKey("stage_score_0_1_0", 80);
    ASSERT_TRUE(store.flush());
    store.close();

    sqlite3* locker = nullptr;
    ASSERT_EQ(sqlite3_open(dir.storePath().c_str(), &locker), SQLITE_OK);
    // An exclusive transaction keeps the store's connection from reading or writing the file until
    // the ROLLBACK below. The file itself is good, so it must not be taken for a corrupt one.
    ASSERT_EQ(sqlite3_exec(locker, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // SQLite cannot open a directory as a database, which gives a second kind of failure that is
    // not corruption.
    const std::string directoryInTheWay = dir.file("in_the_way.sqlite");
    std::filesystem::create_directory(directoryInTheWay);

    for (const auto& path : {dir.storePath(), directoryInTheWay}) {
        SCOPED_TRACE(path);
        LogCapture log;
        EXPECT_FALSE(store.open(path));
        EXPECT_TRUE(log.contains("in memory only"));
        store.setIntegerForKey("review_check_count", 2);
        EXPECT_EQ(store.getIntegerForKey("review_check_count"), 2);
        // A pending write alone does not turn isSaved() false here; the failed flush below does.
        EXPECT_TRUE(store.isSaved()) << "nothing was to be saved yet";
        EXPECT_FALSE(store.flush());
        EXPECT_FALSE(store.isSaved()) << "the value lives in memory only";
        store.close();
    }
    EXPECT_TRUE(std::filesystem::is_directory(directoryInTheWay));
    EXPECT_TRUE(asideFiles(dir.path()).empty()) << "a good but locked store was moved aside";

    // The lock has to go before reopening, or the store would again work in memory only.
    sqlite3_exec(locker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(locker);
    reopen();
    EXPECT_EQ(store.getIntegerForKey("stage_score_0_1_0"), 80);
}

TEST_F(KeyValueStoreTest, AFailedFlushLogsItsOwnReasonAndALaterOneSavesTheValues) {
    // Commits a first value, so that the file has a size to be limited to and 90 is a real change
    // from 40.
    store.setIntegerForKey("stage_score_0_1_1", 40);
    ASSERT_TRUE(store.flush());
    const std::string journal = dir.storePath() + "-journal";
    // 256 KiB of text, meant to be more than the small file can take in without growing.
    const std::string large(256 * 1024, 'x');
    const struct {
        const char* name;
        // Puts an obstacle in place and returns its owner; releasing the owner clears it away.
        // shared_ptr<void> gives a limit object and a bare cleanup function one common type.
        std::function<std::shared_ptr<void>()> obstruct;
    } cases[] = {
        {"the file cannot grow",
         [&] {
             // The limit equals the present size, so the file can be rewritten but not extended.
             return std::make_shared<FileSizeLimit>(
                 static_cast<rlim_t>(std::filesystem::file_size(dir.storePath())));
         }},
        {"the journal cannot be made",
         [&] {
             // A directory under the journal's name keeps SQLite from creating the rollback
             // journal it needs before it changes the database.
             std::filesystem::create_directory(journal);
             // A shared_ptr runs its deleter even for a null pointer, so the directory is removed
             // when the guard goes; a unique_ptr would skip it.
             return std::shared_ptr<void>(nullptr, [&](void*) { std::filesystem::remove(journal); });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store.setStringForKey("padding", large);
        store.setIntegerForKey("stage_score_0_1_1", 90);
        LogCapture log;
        {
            // Lives only to the end of this block, so the second flush below finds the way clear.
            const auto obstacle = c.obstruct();
            EXPECT_FALSE(store.flush());
        }
        EXPECT_FALSE(store.isSaved());
        const auto lines = log.lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("cannot flush"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("disk I/O error"), std::string::npos) << lines[0];
        // After some I/O errors SQLite ends the transaction by itself, and a further ROLLBACK then
        // fails with this text. The log must give the first error, not that one.
        EXPECT_EQ(lines[0].find("no transaction is active"), std::string::npos) << lines[0];
        EXPECT_EQ(store.getIntegerForKey("stage_score_0_1_1"), 90) << "the write stays pending";

        // Nothing is set again here: the flush has to save what the failed one left pending.
        ASSERT_TRUE(store.flush());
        EXPECT_TRUE(store.isSaved());
        store.close();
        reopen();
        EXPECT_EQ(store.getIntegerForKey("stage_score_0_1_1"), 90);
        // Puts the store back as the next case expects it, without the padding and with the score
        // at 40.
        store.deleteValueForKey("padding");
        store.setIntegerForKey("stage_score_0_1_1", 40);
        ASSERT_TRUE(store.flush());
    }
}

TEST_F(KeyValueStoreTest, EveryFlushThatReturnedSurvivesTheWriterBeingKilled) {
    const std::string path = dir.storePath();
    // An SQLite connection must not be carried across fork(), so the parent holds the store closed
    // whenever it forks; the end of each round closes it again.
    store.close();
    std::mt19937 random(12345);
    int lastReported = 0;
    // The rounds share one file, so each child counts on from the value the previous one
    // committed.
    for (int round = 0; round < 30; ++round) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            KeyValueStore& childStore = KeyValueStore::getInstance();
            childStore.open(path);
            for (int i = 0; i < 100000; ++i) {
                // Three keys change in each flush. With next at 35 they are counter 35,
                // counter_text "35" and slot_3 35, so a half-written flush would show as a
                // disagreement between them.
                const int next = childStore.getIntegerForKey("counter") + 1;
                childStore.setIntegerForKey("counter", next);
                childStore.setStringForKey("counter_text", std::to_string(next));
                childStore.setIntegerForKey("slot_" + std::to_string(next % 16), next);
                // _exit() skips the destructors and exit handlers copied from the parent, which
                // belong to the parent's test run. The codes 2 and 3 tell a failed flush from a
                // failed report.
                if (!childStore.flush()) ::_exit(2);
                if (::write(pipeEnds[1], &next, sizeof next) != sizeof next) ::_exit(3);
            }
            ::_exit(0);
        }
        ::close(pipeEnds[1]);
        // Wait for the first report, then kill at a random moment.
        int value = 0;
        // Blocks until the child has completed one flush, so lastReported is a value of this round
        // before the kill.
        ASSERT_EQ(::read(pipeEnds[0], &value, sizeof value), static_cast<ssize_t>(sizeof value));
        lastReported = value;
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 40000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
        // Drains the reports sent before the kill. The parent has closed its own write end, so
        // read() returns 0 once the pipe is empty and the loop ends.
        while (::read(pipeEnds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value))
            lastReported = value;
        ::close(pipeEnds[0]);

        ASSERT_TRUE(store.open(path));
        const int counter = store.getIntegerForKey("counter");
        // The kill may land between a commit and its report, never before the commit.
        ASSERT_GE(counter, lastReported) << "round " << round;
        // The child reports after every flush, so at most one commit can be unreported: with 35 as
        // the last report, the file may hold 35 or 36.
        ASSERT_LE(counter, lastReported + 1) << "round " << round;
        ASSERT_EQ(store.getStringForKey("counter_text"), std::to_string(counter)) << "a flush was torn";
        ASSERT_EQ(store.getIntegerForKey("slot_" + std::to_string(counter % 16)), counter);
        store.close();
    }
    // A killed writer may leave an unfinished transaction, but that must never be taken for a
    // corrupt file.
    EXPECT_TRUE(asideFiles(dir.path()).empty());
}
