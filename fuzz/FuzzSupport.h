#pragma once

// Shared set-up of the fuzz targets: a private writable directory (removed
// when the process ends), the key-value store inside it and a quiet log.
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz {

inline std::string& writableDir() {
    static std::string dir;
    return dir;
}

inline void removeWritableDir() {
    engine::KeyValueStore::getInstance().close();
    std::error_code error;
    std::filesystem::remove_all(writableDir(), error);
}

// Called once from LLVMFuzzerInitialize.
inline void setUp() {
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / "quillmere-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    writableDir() = pattern + '/';
    engine::FileUtils::getInstance().setWritablePath(writableDir());
    engine::KeyValueStore::getInstance().open(writableDir() + "settings.sqlite");
    // Registered after the store exists, so it runs before the store goes.
    std::atexit(removeWritableDir);
    // Warnings are the expected answer to bad input; errors still show.
    engine::Log::setMinimumLevel(engine::LogLevel::Error);
}

inline std::string text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

} // namespace fuzz
