/*
 * Byte-string helpers plus the lookup of localized text. Most work on their arguments alone:
 * split() passes its pieces through trim(), and format() hands its arguments to formatList(),
 * which measures before it writes. LocalizedString() keeps state, a table filled by the first load
 * that succeeds, from the directory localizedDirectory() picks.
 */
#include "game/util/UtilString.h"

#include "engine/platform/FileUtils.h"
#include "game/util/Localize.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string_view>

namespace {

// The desktop platform's language is that of its locale settings.
bool platformIsJapanese() {
    // The first variable that is set and not empty decides alone: LC_ALL=en_US.UTF-8 with
    // LANG=ja_JP.UTF-8 gives false.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            return std::string_view(value).substr(0, 2) == "ja";
        }
    }
    return false;
}

std::string localizedDirectory() {
    if (platformIsJapanese()) {
        return "ja.lproj";
    }
    const auto& files = engine::FileUtils::getInstance();
    const std::string english = files.fullPathForFilename("en.lproj");
    // An empty path must be ruled out first, or the file test would look for
    // "/Localizable.strings" at the root.
    if (!english.empty() && files.isDirectoryExist(english) &&
        files.isFileExist(english + "/Localizable.strings")) {
        return "en.lproj";
    }
    return "ja.lproj";
}

} // namespace

std::vector<std::string> UtilString::split(const std::string& text, const std::string& separators) {
    std::vector<std::string> pieces;
    std::string::size_type start = 0;
    while (start < text.size()) {
        const auto at = text.find_first_of(separators, start);
        if (at == std::string::npos) {
            pieces.push_back(trim(text.substr(start), kTrimCharacters));
            break;
        }
        // False when a separator starts the text or follows another: "a,,b" cut at "," gives "a"
        // and "b".
        if (at > start) {
            pieces.push_back(trim(text.substr(start, at - start), kTrimCharacters));
        }
        start = at + 1;
    }
    return pieces;
}

std::string UtilString::trim(const std::string& text, const char* characters) {
    const auto first = text.find_first_not_of(characters);
    if (first == std::string::npos) {
        return {};
    }
    // A kept character exists by now, so last is found and is not before first. "  ab " gives 2
    // and 3, hence length 2.
    const auto last = text.find_last_not_of(characters);
    return text.substr(first, last - first + 1);
}

std::string UtilString::replace(const std::string& text, const std::string& from, const std::string& to) {
    // find() matches an empty from at once without moving start on, so the loop below would never
    // end.
    if (from.empty()) {
        return text;
    }
    std::string out;
    out.reserve(text.size());
    std::string::size_type start = 0;
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
        out.append(text, start, at - start);
        out.append(to);
        start = at + from.size();
    }
    out.append(text, start, std::string::npos);
    return out;
}

int32_t UtilString::getUTF8StringLength(const std::string& text) {
    int32_t count = 0;
    // Each step jumps by the length the lead byte announces, so text must start on a character
    // boundary. The bytes E6 97 A5 61 step by 3, then 1, and count 2. Continuation bytes are not
    // checked.
    for (std::string::size_type at = 0; at < text.size(); ++count) {
        const auto lead = static_cast<unsigned char>(text[at]);
        if (lead < 0x80) {
            at += 1;
        } else if (lead < 0xE0) {
            at += 2;
        } else if (lead < 0xF0) {
            at += 3;
        } else {
            at += 4;
        }
    }
    return count;
}

std::string UtilString::getRandomString(int count) {
    std::random_device source;
    std::string digits;
    for (int i = 0; i < count; ++i) {
        // Leading zeros can occur, so the result must stay text to keep its length.
        digits.push_back(static_cast<char>('0' + source() % 10));
    }
    return digits;
}

const char* UtilString::LocalizedString(const char* key, const char* fallback) {
    static std::map<std::string, std::string> pairs;
    if (pairs.empty()) {
        auto& files = engine::FileUtils::getInstance();
        // Added once: a missing file must not grow the list on every call.
        const std::string directory = localizedDirectory();
        const auto& paths = files.getSearchPaths();
        if (std::find(paths.begin(), paths.end(), directory) == paths.end()) {
            files.addSearchPath(directory);
        }
        // Read by bare name, so the search path must already hold the directory. An empty read
        // leaves the table empty, and the next call tries again.
        const std::string text = files.getStringFromFile("Localizable.strings");
        if (text.empty()) {
            return fallback;
        }
        pairs = Localize::parse(text);
    }
    // Values live in the table until the process ends, so the pointer stays valid.
    const auto found = pairs.find(key ? key : "");
    // fallback is handed back as the caller's own pointer, null included.
    return found == pairs.end() ? fallback : found->second.c_str();
}

std::string UtilString::format(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string text = formatList(format, arguments);
    va_end(arguments);
    return text;
}

std::string UtilString::formatList(const char* format, va_list arguments) {
    if (!format) return {};
    // The first pass only measures; it needs its own copy of the arguments.
    va_list measured;
    va_copy(measured, arguments);
    // With no buffer and size 0, vsnprintf returns the length without the final NUL: 2 for "%d"
    // with 42.
    const int needed = std::vsnprintf(nullptr, 0, format, measured);
    va_end(measured);
    if (needed < 0) return {};
    // The extra byte takes the NUL that vsnprintf writes; resize() drops it again.
    std::string text(static_cast<size_t>(needed) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, arguments);
    text.resize(static_cast<size_t>(needed));
    return text;
}
