/*
 * Looks up texts and picture paths for the current language. One table and one language code serve
 * the whole process; getString fills the table from the language's file when it is empty, and a
 * change of language empties it, so the next look-up reads the other file.
 */
#include "game/util/Localize.h"

#include "engine/platform/FileUtils.h"
#include "game/util/UtilString.h"

#include <string_view>

namespace {

std::map<std::string, std::string>& table() {
    static std::map<std::string, std::string> pairs;
    return pairs;
}

std::string& languageCode() {
    static std::string code = Localize::kJapanese;
    return code;
}

// "jp" has no suffix, while a code such as "en" gives "Localizable_en.strings".
std::string fileNameFor(const std::string& code) {
    if (code == Localize::kJapanese) {
        return "Localizable.strings";
    }
    return "Localizable_" + code + ".strings";
}

// Builds a new string: GCC's -Wrestrict misfires on std::string::replace here.
std::string withNewlineEscapes(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    for (std::string::size_type i = 0; i < value.size(); ++i) {
        // The bounds check keeps a lone backslash at the very end as it is. Other pairs, such as a
        // backslash and "t", are copied unchanged.
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n') {
            out.push_back('\n');
            ++i;
            continue;
        }
        out.push_back(value[i]);
    }
    return out;
}

} // namespace

std::string Localize::getString(const std::string& key) {
    auto& pairs = table();
    // An empty table stands for "not read yet", so a file that was missing or gave no pairs is
    // tried again on the next look-up.
    if (pairs.empty()) {
        const std::string text =
            engine::FileUtils::getInstance().getStringFromFile(fileNameFor(languageCode()));
        if (text.empty()) {
            return {};
        }
        pairs = parse(text);
    }
    return getString(pairs, key);
}

std::string Localize::getString(const std::map<std::string, std::string>& table, const std::string& key) {
    const auto found = table.find(key);
    if (found == table.end()) {
        return {};
    }
    // The table keeps the raw text; escapes are turned into line feeds on each look-up.
    return withNewlineEscapes(found->second);
}

void Localize::setLanguageCode(const std::string& code) {
    // Setting the same code again keeps the table and saves a second read.
    if (code == languageCode()) return;
    languageCode() = code;
    table().clear();
}

const std::string& Localize::getLanguageCode() { return languageCode(); }

std::string Localize::getImagePath(const std::string& path) {
    const std::string& code = languageCode();
    if (code == kJapanese) {
        return "image/" + path;
    }
    return "image_" + code + "/" + path;
}

std::vector<std::string> Localize::split(const std::string& text, const std::string& separators) {
    return UtilString::split(text, separators);
}

std::string Localize::trim(const std::string& text, const char* characters) {
    return UtilString::trim(text, characters);
}

std::map<std::string, std::string> Localize::parse(const std::string& text) {
    // Left in front of the first key, a byte-order mark would become part of it.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // substr shortens itself to the text's length, so a text under three bytes simply compares
    // unequal.
    const bool marked = std::string_view(text).substr(0, kByteOrderMark.size()) == kByteOrderMark;
    std::map<std::string, std::string> pairs;
    for (const auto& entry : split(marked ? text.substr(kByteOrderMark.size()) : text, ";")) {
        const auto pieces = split(entry, "=");
        // The entry "ok" = "Yes" gives the pieces ok and Yes. Entries with fewer than two pieces,
        // such as the blank rest after the last ";", are passed over.
        if (pieces.size() >= 2) {
            pairs.emplace(pieces[0], pieces[1]);
        }
    }
    return pairs;
}

void Localize::reset() {
    table().clear();
    languageCode() = kJapanese;
}
