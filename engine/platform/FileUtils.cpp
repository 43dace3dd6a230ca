/*
 * Turns names into paths, reads whole files, and writes files through a temporary that is renamed
 * into place. Name-based reads and existence checks go through fullPathForFilename, which tries
 * the stored search paths against the stored roots; the writers and readRegularFile take their
 * path as given. The writable directory is worked out on first request and cached until a setter
 * clears it. claimWritableDirectory locks a file in whichever directory is in force at that
 * moment, so the product name or override has to be set before it.
 */
#include "engine/platform/FileUtils.h"

#include "engine/base/Log.h"
#include "engine/platform/DurableStorage.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>

namespace engine {

namespace {

constexpr const char* kTag = "FileUtils";
// What writeStringToFile puts after the name of its temporary: mkstemp's six letters and digits.
constexpr std::string_view kTemporaryInfix = ".tmp-";
// Has to match the number of X characters in the mkstemp template of writeStringToFile; otherwise
// isTemporaryOf would reject the leftovers on length and they would stay on disk.
constexpr size_t kTemporarySuffixLength = 6;

// An empty base returns name unchanged rather than "/name", which would turn a relative path into
// one from the filesystem root.
std::string joinPath(const std::string& base, const std::string& name) {
    if (base.empty()) return name;
    if (base.back() == '/') return base + name;
    return base + '/' + name;
}

// An empty path becomes "/", so callers rule out or replace an empty directory before they get
// here.
std::string withTrailingSlash(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

bool isAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

// A relative directory taken from the working directory of this moment: a
// relative writable path would otherwise be written beside the working
// directory but looked up among the resource roots.
std::string absoluteDirectory(const std::string& directory) {
    // With the working directory /home/u, "saves" becomes "/home/u/saves/", while "/var/saves"
    // only gains its slash.
    if (directory.empty() || isAbsolute(directory)) return withTrailingSlash(directory);
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(directory, error);
    if (error) {
        Log::error(kTag, "cannot make \"" + directory + "\" absolute: " + error.message());
        return withTrailingSlash(directory);
    }
    return withTrailingSlash(absolute.string());
}

// stat follows symbolic links, so a link whose target is gone counts as missing, as does a path
// that cannot be examined.
bool pathExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

bool isDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string homeDirectory() {
    const char* home = std::getenv("HOME");
    // A HOME that is unset, empty or relative is passed over in favour of the home directory in
    // the user database.
    if (home != nullptr && home[0] == '/') return home;
    const passwd* entry = ::getpwuid(::getuid());
    if (entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/') return entry->pw_dir;
    return ".";
}

// "quillmere" gives QUILLMERE_DATA_DIR.
std::string dataDirVariable(const std::string& productName) {
    std::string variable;
    for (const char c : productName) {
        // The cast to unsigned char is required: a negative char passed to isalnum or toupper is
        // undefined behaviour. Other characters become '_', so "quill-mere" gives
        // QUILL_MERE_DATA_DIR.
        const bool letterOrDigit = std::isalnum(static_cast<unsigned char>(c)) != 0;
        variable += letterOrDigit ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : '_';
    }
    return variable + "_DATA_DIR";
}

std::string defaultWritablePath(const std::string& productName) {
    if (productName.empty()) {
        Log::error(kTag, "no product name and no writable directory given: writing in the working directory");
        std::error_code error;
        const std::string here = std::filesystem::current_path(error).string();
        // A working directory that cannot be read falls back to ".", because an empty string would
        // come out of absoluteDirectory as "/".
        return absoluteDirectory(error || here.empty() ? "." : here);
    }
    const char* dataDir = std::getenv(dataDirVariable(productName).c_str());
    // A variable that is set but empty counts as unset. The value is used as the whole directory,
    // without the product name being appended.
    if (dataDir != nullptr && dataDir[0] != '\0') return absoluteDirectory(dataDir);
    // XDG asks that a relative XDG_DATA_HOME be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const std::string base =
        (xdg != nullptr && xdg[0] == '/') ? std::string(xdg) : homeDirectory() + "/.local/share";
    // With HOME=/home/u, no XDG_DATA_HOME and the product "quillmere", this gives
    // "/home/u/.local/share/quillmere/".
    return withTrailingSlash(base) + productName + "/";
}

std::string errnoText() { return std::strerror(errno); }

// write() until everything is written or an error other than EINTR occurs.
bool writeAll(int fd, std::string_view content) {
    size_t written = 0;
    while (written < content.size()) {
        // write may accept fewer bytes than offered, so each round starts at the first unwritten
        // byte: if 10 bytes are offered and 4 taken, the next call offers the remaining 6.
        const ssize_t result = ::write(fd, content.data() + written, content.size() - written);
        if (result < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        written += static_cast<size_t>(result);
    }
    return true;
}

// "/data/save.dat" gives "/data", "/save.dat" gives "/", and a bare "save.dat" gives "." so that
// the result can still be opened as a directory.
std::string parentDirectory(const std::string& fullPath) {
    const auto slash = fullPath.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return fullPath.substr(0, slash);
}

// Makes a completed rename durable; a failure here does not undo the write.
void syncDirectory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// "<name>.tmp-XXXXXX", as mkstemp names the temporaries of name.
bool isTemporaryOf(const std::string& candidate, const std::string& name) {
    const size_t prefix = name.size() + kTemporaryInfix.size();
    // For "save.dat" the length must be 8 + 5 + 6 = 19, as in "save.dat.tmp-a1B2c3". Checking it
    // first also guarantees that the compare calls below start within the candidate.
    if (candidate.size() != prefix + kTemporarySuffixLength) return false;
    if (candidate.compare(0, name.size(), name) != 0) return false;
    if (candidate.compare(name.size(), kTemporaryInfix.size(), kTemporaryInfix) != 0) return false;
    return std::all_of(candidate.begin() + static_cast<std::ptrdiff_t>(prefix), candidate.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Removes the regular files of directory that are temporaries of name.
int removeTemporariesOf(const std::string& directory, const std::string& name) {
    int removed = 0;
    uintmax_t bytes = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        const std::string file = entry.path().filename().string();
        std::error_code ignored;
        // is_regular_file follows symbolic links, so links need the separate test; without it a
        // link to a regular file would be removed too.
        if (!isTemporaryOf(file, name) || !entry.is_regular_file(ignored) || entry.is_symlink(ignored))
            continue;
        const uintmax_t size = entry.file_size(ignored);
        if (::unlink(entry.path().c_str()) != 0) continue;
        ++removed;
        // ignored holds the outcome of file_size here; a file whose size could not be read is
        // counted as removed but adds no bytes.
        bytes += ignored ? 0 : size;
    }
    if (error) Log::warning(kTag, "cannot list " + directory + ": " + error.message());
    if (removed > 0) {
        Log::info(kTag, "removed " + std::to_string(removed) + " temporary files of " + name + " (" +
                            std::to_string(bytes) + " bytes) that an earlier run left in " + directory);
    }
    return removed;
}

// A shared lock, waited for while another process holds the lock alone (it
// does so only for the moment it removes temporaries).
bool lockShared(int fd) {
    // 200 attempts with 5 ms between them bound the wait to roughly one second. LOCK_NB keeps each
    // attempt from blocking, so a lock that is never released cannot hang the caller.
    constexpr int kAttempts = 200;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (::flock(fd, LOCK_SH | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Closes a descriptor however a read ends.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// What a file that is not a regular one is, when it is a kind with a name.
const char* fileKind(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISSOCK(mode)) return "a socket";
    return nullptr;
}

// A whole file; empty when it is missing or not a regular file. Opened
// without waiting, so that a FIFO (or a device) in a file's place is refused
// at once instead of holding the thread up.
template <typename Container>
Container readWholeFile(const std::string& fullPath) {
    Container content;
    if (fullPath.empty()) return content;
    // From here every return closes the file through Descriptor, including the early ones and an
    // exception thrown while content grows.
    Descriptor file{::open(fullPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0) return content;
    struct stat info {};
    // The check uses the opened descriptor, so it describes the very file that is read below. A
    // directory gives an empty result without a log line, unlike the other kinds that are refused.
    if (::fstat(file.fd, &info) != 0 || S_ISDIR(info.st_mode)) return content;
    if (!S_ISREG(info.st_mode)) {
        const char* kind = fileKind(info.st_mode);
        Log::error(kTag, fullPath + " is " + (kind ? std::string(kind) + ", " : "") +
                             "not a regular file: not read");
        return content;
    }
    char buffer[64 * 1024];
    while (true) {
        const ssize_t count = ::read(file.fd, buffer, sizeof buffer);
        if (count == 0) break;
        if (count < 0) {
            if (errno == EINTR) continue;
            Log::error(kTag, "read error in " + fullPath);
            // What was read so far is dropped, so a caller never receives a truncated file; it
            // does see the same empty result as for a missing or empty one.
            return Container();
        }
        content.insert(content.end(), buffer, buffer + count);
    }
    return content;
}

} // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils() { reset(); }

void FileUtils::setResourceRoots(std::vector<std::string> roots) { roots_ = std::move(roots); }

const std::vector<std::string>& FileUtils::getResourceRoots() const { return roots_; }

void FileUtils::addSearchPath(const std::string& path, bool front) {
    // Each path added here appears once. Adding a known path at the back leaves its position
    // alone, while adding it at the front moves it: with {"a", "b"}, adding "b" at the front gives
    // {"b", "a"}.
    const auto existing = std::find(searchPaths_.begin(), searchPaths_.end(), path);
    if (existing != searchPaths_.end()) {
        if (!front) return;
        searchPaths_.erase(existing);
    }
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), path);
    } else {
        searchPaths_.push_back(path);
    }
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) { searchPaths_ = std::move(paths); }

const std::vector<std::string>& FileUtils::getSearchPaths() const { return searchPaths_; }

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    if (isAbsolute(name)) return pathExists(name) ? name : "";
    // A single empty root stands in for an empty list, so the loop below still runs once and
    // joinPath leaves the search path relative. Being static, it also outlives the reference bound
    // to it.
    static const std::vector<std::string> currentDirectoryOnly{""};
    const auto& roots = roots_.empty() ? currentDirectoryOnly : roots_;
    for (const auto& searchPath : searchPaths_) {
        if (isAbsolute(searchPath)) {
            const std::string candidate = joinPath(searchPath, name);
            if (pathExists(candidate)) return candidate;
            continue;
        }
        for (const auto& root : roots) {
            // With root "/app/res" and search paths {"hd", ""}, "a.png" is tried as
            // "/app/res/hd/a.png" and then "/app/res/a.png"; the empty search path makes the inner
            // join "/app/res/", to which the outer one adds no second slash.
            const std::string candidate = joinPath(joinPath(root, searchPath), name);
            if (pathExists(candidate)) return candidate;
        }
    }
    return "";
}

bool FileUtils::isSafeContentName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    // Backslashes and NULs have no place in a content name; refusing them
    // outright closes every separator and truncation trick at once.
    if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) return false;
    // Refuses drive-letter forms such as "C:x" even though they contain no separator; a colon
    // anywhere else is allowed.
    if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    size_t start = 0;
    // Compares whole components, so "a/../b" is refused and "a..b" passes. find returns npos for
    // the last component, which min turns into the end of the name; start then moves past size and
    // ends the loop.
    while (start <= name.size()) {
        const size_t end = std::min(name.find('/', start), name.size());
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string FileUtils::fullPathForContent(const std::string& name) const {
    if (!isSafeContentName(name)) {
        Log::warning(kTag, "refused unsafe content name \"" + name + "\"");
        return "";
    }
    return fullPathForFilename(name);
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    return readWholeFile<std::string>(fullPathForFilename(name));
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
    return readWholeFile<std::vector<uint8_t>>(fullPathForFilename(name));
}

FileUtils::RegularFileReading FileUtils::readRegularFile(const std::string& fullPath, size_t maxBytes) {
    RegularFileReading reading;
    // The message is passed by value, so errnoText() has been evaluated before this body runs or
    // the descriptor closes. Clearing text keeps a partial read from reaching the caller, and ok
    // is still false.
    const auto fail = [&reading](std::string why) {
        reading.text.clear();
        reading.error = std::move(why);
        return std::move(reading);
    };
    // O_NONBLOCK: a FIFO opens at once, writer or not; a regular file reads as ever.
    Descriptor file{::open(fullPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0) return fail(fullPath + " cannot be opened: " + errnoText());
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) return fail(fullPath + " cannot be looked at: " + errnoText());
    if (!S_ISREG(info.st_mode)) {
        const char* kind = fileKind(info.st_mode);
        return fail(fullPath + " is " + (kind ? std::string(kind) + ", " : "") + "not a regular file");
    }
    const std::string tooLarge = fullPath + " holds more than " + std::to_string(maxBytes) + " bytes";
    // The negative test comes first because the cast would turn a negative size into a huge
    // positive one.
    if (info.st_size < 0 || static_cast<uintmax_t>(info.st_size) > maxBytes) return fail(tooLarge);
    // One byte beyond the size seen, so that a file growing meanwhile is noticed.
    std::string& text = reading.text;
    text.resize(static_cast<size_t>(info.st_size) + 1);
    size_t got = 0;
    while (true) {
        // The buffer can only be full here while it is no larger than maxBytes, since anything
        // beyond has already failed below, so the resize adds at least one byte. This matters
        // because a read of zero bytes returns 0 and would pass for the end of the file.
        if (got == text.size()) text.resize(std::min(text.size() * 2, maxBytes + 1));
        const ssize_t count = ::read(file.fd, text.data() + got, text.size() - got);
        if (count == 0) break;
        if (count < 0) {
            if (errno == EINTR) continue;
            return fail("read error in " + fullPath + ": " + errnoText());
        }
        got += static_cast<size_t>(count);
        // The buffer may hold maxBytes + 1 bytes, and that extra byte is the evidence of excess.
        // With a limit of 10, a file of 10 bytes ends with got at 10, while one that grew to 11
        // stops here.
        if (got > maxBytes) return fail(tooLarge);
    }
    // Cuts off the spare space, including the extra byte, so text is exactly what was read even if
    // the file shrank meanwhile.
    text.resize(got);
    reading.ok = true;
    return reading;
}

bool FileUtils::isFileExist(const std::string& name) const {
    const std::string path = fullPathForFilename(name);
    return !path.empty() && !isDirectory(path);
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    const std::string resolved = fullPathForFilename(path);
    return !resolved.empty() && isDirectory(resolved);
}

bool FileUtils::createDirectories(const std::string& path) const {
    if (path.empty()) return false;
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // Success is judged by the directory being there, not by error, so one that already exists
    // counts as created.
    if (isDirectory(path)) return true;
    Log::error(kTag, "cannot create directory " + path + ": " + error.message());
    return false;
}

bool FileUtils::removeFile(const std::string& path) const {
    // A missing file gives false here, whereas removeFileDurably treats it as success.
    return !path.empty() && ::unlink(path.c_str()) == 0;
}

bool FileUtils::removeFileDurably(const std::string& path) const {
    if (path.empty()) return false;
    if (::unlink(path.c_str()) != 0) return errno == ENOENT;
    syncDirectory(parentDirectory(path));
    DurableStorage::persist();
    return true;
}

std::string FileUtils::getWritablePath() const {
    // The cache is mutable so that this const getter can fill it. An explicit setting wins over
    // the default built from the environment and product name.
    if (writablePath_.empty()) {
        writablePath_ =
            writablePathSetting_.empty() ? defaultWritablePath(productName_) : writablePathSetting_;
    }
    // Checked on each call, so a directory deleted while the program runs is made again. If
    // creation fails the path is still returned, and the caller finds out when its write fails.
    if (!isDirectory(writablePath_)) createDirectories(writablePath_);
    return writablePath_;
}

void FileUtils::setWritablePath(const std::string& directory) {
    writablePathSetting_ = directory.empty() ? "" : absoluteDirectory(directory);
    writablePath_.clear();
}

std::string FileUtils::getWritablePathSetting() const { return writablePathSetting_; }

void FileUtils::setProductName(const std::string& name) {
    if (name == productName_) return;
    productName_ = name;
    // An explicit setting does not depend on the product name, so its cached path stays; a default
    // one is worked out again on the next request.
    if (writablePathSetting_.empty()) writablePath_.clear();
}

bool FileUtils::writeStringToFile(std::string_view content, const std::string& fullPath,
                                  const std::function<bool()>& keep) const {
    if (fullPath.empty() || fullPath.back() == '/') {
        Log::error(kTag, "cannot write to \"" + fullPath + "\": not a file name");
        return false;
    }
    // The temporary sits in the same directory as its target because rename cannot move a file
    // across filesystems. The ending must agree with kTemporaryInfix and kTemporarySuffixLength.
    std::string temporary = fullPath + ".tmp-XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        Log::error(kTag, "cannot create a temporary file beside " + fullPath + ": " + errnoText());
        return false;
    }
    const auto fail = [&](const std::string& what) {
        // Logged before close and unlink, either of which may change errno.
        Log::error(kTag, "cannot write " + fullPath + ": " + what + ": " + errnoText());
        ::close(fd);
        ::unlink(temporary.c_str());
        return false;
    };
    // mkstemp creates the file with access for its owner alone, and rename would carry that mode
    // over to the target.
    if (::fchmod(fd, 0644) != 0) return fail("fchmod");
    if (!writeAll(fd, content)) return fail("write");
    // The data is flushed before the rename; in the other order a power loss could leave the new
    // name pointing at incomplete content.
    if (::fsync(fd) != 0) return fail("fsync");
    // Handled apart from fail, which would close the descriptor a second time; by then its number
    // might belong to a file opened on another thread.
    if (::close(fd) != 0) {
        Log::error(kTag, "cannot write " + fullPath + ": close: " + errnoText());
        ::unlink(temporary.c_str());
        return false;
    }
    if (keep && !keep()) {
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), fullPath.c_str()) != 0) {
        Log::error(kTag, "cannot replace " + fullPath + ": " + errnoText());
        ::unlink(temporary.c_str());
        return false;
    }
    // Comes after the rename because it is the directory entry made by the rename that has to
    // reach the disk.
    syncDirectory(parentDirectory(fullPath));
    DurableStorage::persist();
    return true;
}

int FileUtils::claimWritableDirectory(const std::vector<std::string>& atomicallyWrittenNames) {
    // flock treats separately opened descriptors as rivals even within one process, so a shared
    // lock kept from an earlier claim would make the exclusive attempt below fail.
    if (claim_ >= 0) ::close(claim_);
    const std::string directory = getWritablePath();
    // The descriptor stays open in claim_ because closing it would release the lock. O_CLOEXEC
    // keeps a program started by exec from inheriting it and holding the lock on.
    claim_ = ::open((directory + kClaimFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (claim_ < 0) {
        Log::warning(kTag, "cannot claim " + directory + ": " + errnoText() + "; earlier temporaries stay");
        return 0;
    }
    if (::flock(claim_, LOCK_EX | LOCK_NB) != 0) {
        // Another run is alive here: a temporary may be its write in progress.
        if (!lockShared(claim_)) Log::warning(kTag, "cannot claim " + directory + ": " + errnoText());
        return 0;
    }
    int removed = 0;
    // Runs under the exclusive lock, so another process that claims the directory cannot get its
    // shared lock until the removal is over.
    for (const std::string& name : atomicallyWrittenNames) removed += removeTemporariesOf(directory, name);
    // From here other runs may start beside this one, none of them removing anything.
    ::flock(claim_, LOCK_SH);
    return removed;
}

void FileUtils::reset() {
    // Closing gives up the directory lock. The constructor also arrives here, with claim_ still at
    // its initial -1, so nothing is closed then.
    if (claim_ >= 0) ::close(claim_);
    claim_ = -1;
    roots_.clear();
    searchPaths_ = {""};
    writablePathSetting_.clear();
    writablePath_.clear();
    productName_.clear();
}

} // namespace engine
