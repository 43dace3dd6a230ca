#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// File access for the game: resource lookup through search paths, whole-file
// reads, the writable directory and atomic writes. Main thread only.
//
// Resolution of a relative name: for each search path in order, for each
// resource root in order, the first existing "root + searchPath + name" wins.
// A search path that is absolute is used as it is, without a root. The list of
// search paths starts as {""}, i.e. the roots themselves. With no resource
// roots set, relative search paths are taken from the current directory.
class FileUtils {
public:
    static FileUtils& getInstance();

    // Resource roots: directories that relative search paths are joined to.
    void setResourceRoots(std::vector<std::string> roots);
    const std::vector<std::string>& getResourceRoots() const;

    void addSearchPath(const std::string& path, bool front = false);
    void setSearchPaths(std::vector<std::string> paths);
    const std::vector<std::string>& getSearchPaths() const;

    // Full path of an existing file or directory, or "" when none is found.
    // An absolute name is returned as it is when it exists.
    std::string fullPathForFilename(const std::string& name) const;

    // A content name is a relative name with no ".." step and no empty,
    // absolute or drive-letter form; use this for names that come from data.
    static bool isSafeContentName(std::string_view name);
    // Like fullPathForFilename, but refuses (with a log line) any name that
    // is not a safe content name, returning "".
    std::string fullPathForContent(const std::string& name) const;

    // Whole-file reads of a name (resolved) or full path; empty when missing.
    std::string getStringFromFile(const std::string& name) const;
    std::vector<uint8_t> getDataFromFile(const std::string& name) const;

    // What readRegularFile found: the text, or why there is none.
    struct RegularFileReading {
        bool ok = false;
        std::string text;
        std::string error; // "<path> is not a regular file", "... holds more than N bytes", ...
    };
    // The whole of the regular file at fullPath, never more than maxBytes.
    // It never blocks on what is not a regular file: opened without waiting
    // (a FIFO without a writer, a device), then looked at through the opened
    // descriptor, so that nothing can be swapped in between a check and the
    // read; a FIFO, a device or a directory is refused unread, and so is a
    // file that holds (or grows, while it is read, to) more than maxBytes.
    // Safe to call on any thread.
    static RegularFileReading readRegularFile(const std::string& fullPath, size_t maxBytes);

    bool isFileExist(const std::string& name) const;
    bool isDirectoryExist(const std::string& path) const;
    bool createDirectories(const std::string& path) const;
    bool removeFile(const std::string& path) const;
    // Removes path and syncs its directory, so that the removal survives a
    // kill or a power loss; true when path is gone (or was never there).
    // Safe to call on any thread.
    bool removeFileDurably(const std::string& path) const;

    // The writable directory, always absolute and ending with '/'. Default,
    // for the product name "quillmere": the value of the QUILLMERE_DATA_DIR
    // environment variable, else $XDG_DATA_HOME (or ~/.local/share) +
    // "/quillmere/"; without a product name, the working directory (with a
    // log line). Created on first use; a relative directory is taken from
    // the working directory then.
    std::string getWritablePath() const;
    // Overrides the writable directory ("--data-dir"); "" goes back to the
    // default. A relative directory is taken from the working directory now.
    void setWritablePath(const std::string& directory);
    // What setWritablePath set ("" for the default), without creating anything.
    std::string getWritablePathSetting() const;
    // The program's name, which names the default writable directory and its
    // environment variable (letters and digits in capitals, others as '_').
    void setProductName(const std::string& name);

    // Writes content to a temporary file beside fullPath, flushes it to disk
    // and renames it over fullPath: readers see the old or the new content.
    // On any failure the old file stays as it was and false is returned.
    // When given, keep is asked once the content is on disk, just before it
    // would replace fullPath: false drops it (quietly) and returns false.
    // Safe to call on any thread.
    bool writeStringToFile(std::string_view content, const std::string& fullPath,
                           const std::function<bool()>& keep = nullptr) const;

    // Marks this process as a writer of the writable directory for as long
    // as it runs (an advisory lock on kClaimFileName there). When no other
    // live process has marked it, it first removes the temporary files that
    // writeStringToFile of the named files (names in that directory) left
    // when their process died; another writer may be writing one now, so
    // then nothing is removed. Returns how many files it removed.
    int claimWritableDirectory(const std::vector<std::string>& atomicallyWrittenNames);
    static constexpr const char* kClaimFileName = "instance.lock";

    // Back to the state of a new process (tests).
    void reset();

private:
    FileUtils();

    std::vector<std::string> roots_;
    std::vector<std::string> searchPaths_;
    std::string writablePathSetting_;
    mutable std::string writablePath_;
    std::string productName_;
    int claim_ = -1; // the locked descriptor of claimWritableDirectory
};

} // namespace engine
