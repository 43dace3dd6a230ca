/*
 * Redirects the process-wide writable path and key-value store into a fresh directory, and undoes
 * this in reverse order. If making the directory fails, the constructor throws before either
 * singleton is changed.
 */
#include "TempWritableDir.h"

#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace {

std::string makeUniqueDirectory() {
    std::error_code error;
    // mkdtemp overwrites the X's in place, so it needs this writable string.
    std::string pattern = (std::filesystem::temp_directory_path(error) / "quillmere-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + pattern);
    return pattern + '/';
}

} // namespace

TempWritableDir::TempWritableDir()
    : path_(makeUniqueDirectory()),
      previousWritablePath_(engine::FileUtils::getInstance().getWritablePathSetting()) {
    engine::FileUtils::getInstance().setWritablePath(path_);
    engine::KeyValueStore::getInstance().open(storePath());
}

TempWritableDir::~TempWritableDir() {
    engine::KeyValueStore::getInstance().close();
    engine::FileUtils::getInstance().setWritablePath(previousWritablePath_);
    // Taking an error code keeps a failed removal from throwing out of the destructor.
    std::error_code error;
    std::filesystem::remove_all(path_, error);
}
