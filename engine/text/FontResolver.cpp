/*
 * Answers a name from the map of earlier answers, then from the search paths, then from one
 * installed fallback shared by all missing names. lookAhead can start the fallback search early;
 * fallbackFont then collects that result, or searches itself when none is pending.
 */
#include "engine/text/FontResolver.h"

#include "engine/base/Log.h"
#include "engine/base/Threads.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/InstalledFonts.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

constexpr const char* kTag = "Font";

} // namespace

FontResolver& FontResolver::getInstance() {
    static FontResolver resolver;
    return resolver;
}

std::string FontResolver::resolve(const std::string& fontFile) {
    const auto known = resolved_.find(fontFile);
    if (known != resolved_.end()) return known->second;

    std::string path = fontFile.empty() ? "" : FileUtils::getInstance().fullPathForFilename(fontFile);
    if (path.empty()) {
        path = fallbackFont();
        Log::warning(kTag, "font \"" + fontFile + "\" not found; using " + (path.empty() ? "no font" : path));
    }
    resolved_[fontFile] = path;
    return path;
}

std::string FontResolver::fallbackFont() {
    if (fallbackLooked_) return fallback_;
    // Set before the result is known, so an empty answer also counts and is not searched for again
    // until clear().
    fallbackLooked_ = true;
    // get() waits for a search still running and leaves the future invalid, so its result is taken
    // once.
    fallback_ = pendingFallback_.valid() ? pendingFallback_.get() : InstalledFonts::bestJapaneseFont();
    if (fallback_.empty()) Log::error(kTag, "no Japanese font is installed");
    return fallback_;
}

void FontResolver::lookAhead(const std::vector<std::string>& fontFiles) {
    if (!kThreadsAvailable || fallbackLooked_ || pendingFallback_.valid()) return;
    auto& files = FileUtils::getInstance();
    const bool missing = std::any_of(fontFiles.begin(), fontFiles.end(), [&](const std::string& file) {
        // An empty name counts as missing because resolve() sends it to the fallback too.
        return !resolved_.count(file) && (file.empty() || files.fullPathForFilename(file).empty());
    });
    if (!missing) return;
    // Without a thread to be had, the first label's look-up does it.
    pendingFallback_ = startConcurrently(InstalledFonts::bestJapaneseFont);
}

void FontResolver::clear() {
    // Waits for a pending search and discards its answer, which would otherwise become the
    // fallback after the clear.
    if (pendingFallback_.valid()) pendingFallback_.get();
    resolved_.clear();
    fallback_.clear();
    fallbackLooked_ = false;
}

} // namespace engine
