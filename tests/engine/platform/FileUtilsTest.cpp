/*
 * Exercises the FileUtils singleton against a real file system: name lookup through search paths
 * and roots, reads of regular files, choice of the writable directory, atomic writes and the
 * cleanup of temporary files. Each fixture test works inside its own temporary directory and
 * resets the singleton afterwards, because roots, search paths, product name and writable path are
 * state shared by the whole process. Tests that need a second process or a resource limit fork a
 * child, which reports back through pipes or its exit status. Others change the environment or the
 * working directory, and the working directory is put back before they end.
 */
#include "engine/platform/FileUtils.h"
#include "support/EnvironmentValue.h"
#include "support/LogCapture.h"
#include "support/TempWritableDir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

using engine::FileUtils;

namespace {

// TearDown runs before the members are destroyed, so the singleton is reset while the temporary
// directory still exists.
class FileUtilsTest : public ::testing::Test {
protected:
    // dir's destructor then puts back the writable path it found.
    void TearDown() override { FileUtils::getInstance().reset(); }

    // Creates dir/relative (and its parents) holding text.
    static void put(const std::string& dir, const std::string& relative, const std::string& text) {
        // The two parts are joined as they stand, so dir must end in a slash. Only the parent is
        // created here, since the write does not create missing directories itself.
        std::filesystem::create_directories(std::filesystem::path(dir + relative).parent_path());
        // A failed ASSERT leaves only this helper and not the calling test, which goes on and
        // fails at its own checks.
        ASSERT_TRUE(FileUtils::getInstance().writeStringToFile(text, dir + relative));
    }

    // A reference to the one shared instance: whatever a test sets through it is seen by any other
    // code in the process that asks for the singleton.
    FileUtils& files = FileUtils::getInstance();
    TempWritableDir dir;
};

// Matches the marker anywhere in the name and looks only at direct entries of the directory, not
// into subdirectories. Any hit after a write means that its temporary file was neither renamed nor
// removed.
std::vector<std::string> leftoverTemporaries(const std::string& directory) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        if (entry.path().filename().string().find(".tmp-") != std::string::npos)
            found.push_back(entry.path());
    }
    return found;
}

} // namespace

// The lookup goes through the search paths in the outer order and the roots in the inner one. For
// both.txt with the paths common/ and hd it tries rootA/common (absent), then rootB/common (a
// hit), and so does not get to rootA/hd, although rootA is the earlier root.
TEST_F(FileUtilsTest, SearchPathsComeBeforeRootsAndTheFirstHitWins) {
    const std::string rootA = dir.file("rootA/");
    const std::string rootB = dir.file("rootB/");
    put(rootA, "common/only_a.txt", "A common");
    put(rootB, "common/only_b.txt", "B common");
    put(rootA, "hd/both.txt", "A hd");
    put(rootB, "common/both.txt", "B common");
    put(rootB, "hd/both.txt", "B hd");
    put(dir.path(), "absolute/both.txt", "absolute");
    files.setResourceRoots({rootA, rootB});
    files.setSearchPaths({"common/"});
    // Given without a trailing slash, unlike common/, to show that the lookup supplies the
    // separator.
    files.addSearchPath("hd");

    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"both.txt", "B common"}, // the earlier search path wins even from the later root
        {"only_a.txt", "A common"},
        {"only_b.txt", "B common"},
    };
    for (const auto& c : cases) EXPECT_EQ(files.getStringFromFile(c.name), c.expected) << c.name;

    // The path is already in the list, so this moves it to the front instead of adding a second
    // entry. The order becomes hd, common/, and both.txt is now found in rootA/hd.
    files.addSearchPath("hd", true);
    EXPECT_EQ(files.getStringFromFile("both.txt"), "A hd") << "a path put in front is searched first";
    EXPECT_EQ(files.getSearchPaths(), (std::vector<std::string>{"hd", "common/"}));

    files.addSearchPath(dir.file("absolute"), true);
    EXPECT_EQ(files.getStringFromFile("both.txt"), "absolute") << "an absolute search path takes no root";

    EXPECT_EQ(files.fullPathForFilename("missing.txt"), "");
    // An absolute name bypasses search paths and roots and comes back unchanged.
    EXPECT_EQ(files.fullPathForFilename(rootB + "hd/both.txt"), rootB + "hd/both.txt");
    EXPECT_TRUE(files.isFileExist("only_a.txt"));
    EXPECT_FALSE(files.isFileExist(rootA + "hd")) << "a directory is not a file";
    EXPECT_TRUE(files.isDirectoryExist(rootA + "hd"));
    EXPECT_FALSE(files.isDirectoryExist(rootA + "hd/both.txt"));
}

TEST_F(FileUtilsTest, ContentNamesThatCouldLeaveTheResourceDirectoriesAreRefused) {
    // A name is refused for a parent component, a leading slash, a backslash, a drive prefix, an
    // embedded NUL or being empty. Dots inside a component are fine: "a..b.png" and "..." pass
    // because neither has a component that is exactly "..". "a/.." is refused even though it would
    // stay inside. The last entry passes its length of 12 explicitly, since a plain literal would
    // end at the NUL and look like the harmless "ok.png".
    const struct {
        std::string name;
        bool safe;
    } cases[] = {
        {"bg/room_01.png", true},
        {"a..b.png", true},
        {"./a.png", true},
        {"...", true},
        {"", false},
        {"..", false},
        {"../x", false},
        {"a/../../x", false},
        {"a/..", false},
        {"/etc/passwd", false},
        {"a\\..\\b", false},
        {"..\\x", false},
        {"C:x", false},
        {"c:/windows", false},
        {std::string("ok.png\0/../x", 12), false},
    };
    for (const auto& c : cases) EXPECT_EQ(FileUtils::isSafeContentName(c.name), c.safe) << c.name;

    // The escaping name points at a file that exists: only the check stops it.
    put(dir.path(), "root/bg/inside.png", "in");
    put(dir.path(), "outside.png", "out");
    files.setResourceRoots({dir.file("root/")});
    EXPECT_NE(files.fullPathForContent("bg/inside.png"), "");
    // A precondition for what follows: the plain lookup must find the file, or the empty result of
    // the content lookup would prove nothing about the name check.
    ASSERT_NE(files.fullPathForFilename("../outside.png"), "");
    LogCapture log;
    EXPECT_EQ(files.fullPathForContent("../outside.png"), "");
    EXPECT_TRUE(log.contains("../outside.png"));
}

TEST_F(FileUtilsTest, WholeFileReadsKeepEveryByteAndGiveEmptyWhenMissing) {
    // The length of 8 is explicit because the text contains a NUL; built from the bare literal,
    // the string would stop after four bytes and the test would miss truncation at the NUL.
    const std::string binary("\x89PNG\0\r\n\xff", 8);
    put(dir.path(), "data.bin", binary);
    EXPECT_EQ(files.getStringFromFile(dir.file("data.bin")), binary);
    EXPECT_EQ(files.getDataFromFile(dir.file("data.bin")),
              std::vector<uint8_t>(binary.begin(), binary.end()));
    // A missing file and an empty one give the same result from these two calls; readRegularFile
    // is the one that tells them apart through its ok flag.
    EXPECT_EQ(files.getStringFromFile(dir.file("missing.bin")), "");
    EXPECT_TRUE(files.getDataFromFile(dir.file("missing.bin")).empty());
    EXPECT_EQ(files.getStringFromFile(dir.path()), "") << "a directory reads as empty";
}

// What is not a regular file is refused at once, unread: a FIFO without a
// writer (an open() of it for reading would wait for one for good), a
// device without end; a regular file only up to the size asked for.
TEST_F(FileUtilsTest, OnlyRegularFilesAreReadAndAFifoNeverWaitsForAWriter) {
    const std::string fifo = dir.file("document.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Captures from here on, so that exactly one refusal per path is counted.
    const LogCapture log;
    EXPECT_EQ(files.getStringFromFile(fifo), "");
    EXPECT_TRUE(files.getDataFromFile("/dev/zero").empty());
    EXPECT_EQ(log.countContaining(fifo + " is a FIFO, not a regular file: not read"), 1);
    EXPECT_EQ(log.countContaining("/dev/zero is a character device, not a regular file: not read"), 1);

    // The static form returns its reason in the error field, without the ": not read" ending that
    // the log lines carry.
    const auto refused = FileUtils::readRegularFile(fifo, 100);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, fifo + " is a FIFO, not a regular file");
    EXPECT_EQ(FileUtils::readRegularFile("/dev/urandom", 100).error,
              "/dev/urandom is a character device, not a regular file");
    EXPECT_EQ(FileUtils::readRegularFile(dir.path(), 100).error,
              dir.path() + " is a directory, not a regular file");
    EXPECT_FALSE(FileUtils::readRegularFile(dir.file("missing"), 100).ok);

    put(dir.path(), "ten.txt", "0123456789");
    // The size limit is inclusive: ten bytes pass with a limit of 10 and fail with 9. On failure
    // the text stays empty, so a caller cannot mistake the first nine bytes for the whole file.
    const auto whole = FileUtils::readRegularFile(dir.file("ten.txt"), 10);
    EXPECT_TRUE(whole.ok);
    EXPECT_EQ(whole.text, "0123456789");
    const auto large = FileUtils::readRegularFile(dir.file("ten.txt"), 9);
    EXPECT_FALSE(large.ok);
    EXPECT_EQ(large.error, dir.file("ten.txt") + " holds more than 9 bytes");
    EXPECT_EQ(large.text, "");
    const std::string link = dir.file("link.txt");
    // The link's target is the FIFO made above, so the type check has to follow links, while the
    // message still names the link that was asked for.
    std::filesystem::create_symlink(fifo, link);
    EXPECT_EQ(FileUtils::readRegularFile(link, 100).error, link + " is a FIFO, not a regular file")
        << "a link is looked at where it leads";
}

TEST_F(FileUtilsTest, WritablePathComesFromOverrideEnvironmentOrHome) {
    const std::string base = dir.path();
    const struct {
        std::string product;
        // An absent value and an empty string are separate inputs. The third case gives the data
        // directory as "" and expects the XDG location, so an empty override counts as none.
        std::optional<std::string> dataDir, xdg, home;
        std::string expected;
    } cases[] = {
        {"quillmere", base + "env", base + "xdg", base + "home", base + "env/"},
        {"quillmere", std::nullopt, base + "xdg", base + "home", base + "xdg/quillmere/"},
        {"quillmere", "", base + "xdg/", base + "home", base + "xdg/quillmere/"},
        {"quillmere", std::nullopt, std::nullopt, base + "home", base + "home/.local/share/quillmere/"},
        {"quillmere", std::nullopt, "relative/xdg", base + "home", base + "home/.local/share/quillmere/"},
        {"other-game", base + "env", base + "xdg", base + "home", base + "xdg/other-game/"},
    };
    // The order of precedence is the product's own variable, then an absolute XDG_DATA_HOME, then
    // .local/share under HOME. The product name is appended to the last two but not to the first,
    // which names the directory itself. A relative XDG value is passed over in favour of HOME, and
    // a trailing slash in it is not doubled.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.product + " " + c.dataDir.value_or("-") + " " + c.xdg.value_or("-"));
        EnvironmentValue dataDir("QUILLMERE_DATA_DIR", c.dataDir);
        EnvironmentValue xdg("XDG_DATA_HOME", c.xdg);
        EnvironmentValue home("HOME", c.home);
        // Reset comes first so that a case does not inherit the directory or the product name of
        // the one before it; it must also precede setProductName, because it clears the name.
        files.reset();
        files.setProductName(c.product);
        EXPECT_EQ(files.getWritablePath(), c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(c.expected)) << "created on first use: " << c.expected;
    }
    {
        // The variable name comes from the product name in upper case with the hyphen turned into
        // an underscore: other-game gives OTHER_GAME_DATA_DIR.
        EnvironmentValue otherDir("OTHER_GAME_DATA_DIR", base + "other-env");
        files.reset();
        files.setProductName("other-game");
        EXPECT_EQ(files.getWritablePath(), base + "other-env/") << "the variable is named after the product";
    }
    {
        // The working directory belongs to the whole process, so it is remembered here and
        // restored at the end of the block; the temporary directory must not stay the current one
        // when it is removed.
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::create_directories(dir.file("unnamed"));
        std::filesystem::current_path(dir.file("unnamed"));
        LogCapture log;
        files.reset();
        EXPECT_EQ(files.getWritablePath(), dir.file("unnamed") + "/")
            << "no product name: the working directory";
        EXPECT_EQ(log.countContaining("no product name"), 1);
        std::filesystem::current_path(previous);
    }
    files.reset();
    files.setProductName("quillmere");
    EnvironmentValue dataDir("QUILLMERE_DATA_DIR", base + "env");
    files.setWritablePath(base + "option");
    EXPECT_EQ(files.getWritablePath(), base + "option/") << "the --data-dir option beats the environment";
    EXPECT_EQ(files.getWritablePathSetting(), base + "option/");
    // An empty string withdraws the explicit setting instead of naming the current directory, so
    // the environment variable applies again.
    files.setWritablePath("");
    EXPECT_EQ(files.getWritablePath(), base + "env/");
}

TEST_F(FileUtilsTest, ARelativeWritableDirectoryIsFixedWhereItIsSetSoWritesAndReadsMeet) {
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::create_directories(dir.file("cwd"));
    std::filesystem::current_path(dir.file("cwd"));
    // Resources elsewhere: a relative name would be looked for there.
    files.setResourceRoots({dir.file("resources/")});
    files.setProductName("quillmere");
    const struct {
        const char* name;
        // Each case fills just one of the two sources, and the other must not interfere.
        std::optional<std::string> environment, option;
        std::string expected;
    } cases[] = {
        {"--data-dir", std::nullopt, "data", dir.file("cwd/data/")},
        {"the environment", "env-data", std::nullopt, dir.file("cwd/env-data/")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnvironmentValue dataDir("QUILLMERE_DATA_DIR", c.environment);
        // For the second case this passes "", which clears the option left by the first; otherwise
        // that option would hide the environment variable.
        files.setWritablePath(c.option.value_or(""));
        EXPECT_EQ(files.getWritablePath(), c.expected);
        // The write and the read below use the same absolute name. With a relative one, the write
        // would go to the working directory and the read would search the resource root.
        ASSERT_TRUE(files.writeStringToFile("{\"stages\":1}", files.getWritablePath() + "data.json"));
        EXPECT_EQ(files.getStringFromFile(files.getWritablePath() + "data.json"), "{\"stages\":1}");
        // Fixed once: a later change of directory moves nothing.
        std::filesystem::current_path(dir.path());
        EXPECT_EQ(files.getWritablePath(), c.expected);
        // Back to the starting directory, since the next case's relative value is resolved against
        // it.
        std::filesystem::current_path(dir.file("cwd"));
    }
    std::filesystem::current_path(previous);
}

TEST_F(FileUtilsTest, AtomicWriteReplacesTheContentAndLeavesNoTemporaryFile) {
    const std::string path = dir.file("data.json");
    ASSERT_TRUE(files.writeStringToFile("{\"old\":1}", path));
    ASSERT_TRUE(files.writeStringToFile("{\"new\":2}", path));
    EXPECT_EQ(files.getStringFromFile(path), "{\"new\":2}");
    // Empty content is a valid write that must replace the old text. The return value matters
    // here, because the read below would also give "" if the file had vanished.
    ASSERT_TRUE(files.writeStringToFile("", path));
    EXPECT_EQ(files.getStringFromFile(path), "");
    EXPECT_TRUE(leftoverTemporaries(dir.path()).empty());
}

TEST_F(FileUtilsTest, FailedWritesLeaveTheOldStateAndSayWhy) {
    const std::string inTheWay = dir.file("in_the_way");
    // The child directory lets the test show afterwards that the obstacle was left intact and not
    // cleared away to make room for the file.
    std::filesystem::create_directories(inTheWay + "/child");
    const struct {
        std::string path;
    } cases[] = {
        {inTheWay},                          // a directory where the file should go
        {dir.file("no/such/dir/data.json")}, // a missing parent
        {dir.file("")},                      // no file name at all
    };
    for (const auto& c : cases) {
        // A new capture for each case, so a message from an earlier failure cannot satisfy a later
        // one.
        LogCapture log;
        EXPECT_FALSE(files.writeStringToFile("content", c.path)) << c.path;
        EXPECT_FALSE(log.empty()) << c.path;
    }
    EXPECT_TRUE(std::filesystem::is_directory(inTheWay + "/child"));
    EXPECT_TRUE(leftoverTemporaries(dir.path()).empty());
}

TEST_F(FileUtilsTest, AClaimRemovesOnlyTheTemporariesOfTheNamedFilesAndOnlyWhenNoOtherRunWrites) {
    // A temporary is the target's name, ".tmp-" and exactly six letters or digits. The second list
    // misses that by one thing each: no suffix, five characters, seven, a punctuation mark,
    // another file's name, a longer name that merely ends in the right one, and a subdirectory.
    const std::vector<std::string> leftovers = {"data.json.tmp-Ab12Cd", "data.json.tmp-XYZ789"};
    const std::vector<std::string> others = {"data.json",
                                             "data.json.tmp-short",
                                             "data.json.tmp-Ab12Cd7",
                                             "data.json.tmp-Ab!2Cd",
                                             "other.json.tmp-Ab12Cd",
                                             "xdata.json.tmp-Ab12Cd",
                                             "sub/data.json.tmp-Ab12Cd"};
    for (const auto& name : leftovers) put(dir.path(), name, "half a stage file");
    for (const auto& name : others) put(dir.path(), name, "keep");
    // The name fits the pattern, but it is a directory, and only files may be removed.
    std::filesystem::create_directory(dir.file("data.json.tmp-Zz99Zz"));
    const auto present = [&](const std::string& name) { return std::filesystem::exists(dir.file(name)); };

    // Another run holds the directory: what looks left over may be its write.
    int ready[2], done[2];
    // Two pipes keep the processes in step: the child reports on the first that it has made its
    // claim, then blocks on the second until the parent has finished its checks.
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        // An empty list of names takes the claim without removing anything, so the files are still
        // there for the parent to check.
        FileUtils::getInstance().claimWritableDirectory({});
        char byte = 1;
        // _exit skips destructors and the rest of the test program; a normal return would let the
        // child remove the temporary directory that the parent is still using.
        if (::write(ready[1], &byte, 1) != 1 || ::read(done[0], &byte, 1) != 1) ::_exit(1);
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    // Zero removed, although two names match: the claim is held elsewhere, so cleanup is skipped
    // altogether.
    EXPECT_EQ(files.claimWritableDirectory({"data.json"}), 0);
    for (const auto& name : leftovers) EXPECT_TRUE(present(name)) << name;
    ASSERT_EQ(::write(done[1], &byte, 1), 1);
    int status = 0;
    // The child has to be gone before the second claim, because its claim lasts as long as it
    // lives.
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    for (int end : {ready[0], ready[1], done[0], done[1]}) ::close(end);

    // Alone, it removes them, and nothing else.
    files.reset();
    // The reset dropped the writable path, so it is named again before claiming; otherwise the
    // claim would apply to a different directory.
    files.setWritablePath(dir.path());
    EXPECT_EQ(files.claimWritableDirectory({"data.json"}), 2);
    for (const auto& name : leftovers) EXPECT_FALSE(present(name)) << name;
    for (const auto& name : others) EXPECT_TRUE(present(name)) << name;
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("data.json.tmp-Zz99Zz")));
    EXPECT_TRUE(present(FileUtils::kClaimFileName));
}

TEST_F(FileUtilsTest, WriteThatFailsHalfwayKeepsTheOldFile) {
    const std::string path = dir.file("data.json");
    const std::string old = "{\"stages\":[1,2,3]}";
    ASSERT_TRUE(files.writeStringToFile(old, path));
    // A child process whose file-size limit stops the write part of the way.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal kills the process. Ignored, it lets the write fail with an error,
        // which is the path under test.
        std::signal(SIGXFSZ, SIG_IGN);
        // The content is 65536 bytes against a limit of 4096, so some bytes may land before the
        // write fails. The limit is set in a child because it applies to the whole process and a
        // lowered hard limit cannot normally be raised again.
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const bool written = FileUtils::getInstance().writeStringToFile(std::string(64 * 1024, 'x'), path);
        ::_exit(written ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Tells an orderly exit from death by a signal; the exit status means something only in the
    // first case, where 0 stands for a write that reported failure.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed write was reported as success";
    EXPECT_EQ(files.getStringFromFile(path), old);
    EXPECT_TRUE(leftoverTemporaries(dir.path()).empty());
}
