#pragma once

#include <string>

// A unique temporary directory used as the writable directory for the length
// of a test, with the key-value store opened at "settings.sqlite" inside it.
// On destruction the store is closed, the previous writable path restored and
// the directory removed.
class TempWritableDir {
public:
    TempWritableDir();
    ~TempWritableDir();
    TempWritableDir(const TempWritableDir&) = delete;
    TempWritableDir& operator=(const TempWritableDir&) = delete;

    // The directory, ending with '/'.
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + name; }
    std::string storePath() const { return file("settings.sqlite"); }

private:
    std::string path_;
    std::string previousWritablePath_;
};
