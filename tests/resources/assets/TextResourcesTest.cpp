/*
 * Checks Localizable.strings by splitting it into entries at each semicolon and every entry into
 * key and value at the equals sign. The reader gathers problems in a list instead of stopping at
 * the first, and the tests then look up single keys in the resulting map. One test covers the
 * settings as a whole, the other the format of the share text.
 */
#include "ResourceTree.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace resource_tree;

namespace {

std::vector<std::string> cut(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::string piece;
    // The separator added at the end flushes the last piece through the same branch as the others.
    // Empty pieces are dropped: "a;;b" cut at ';' gives "a" and "b".
    for (char c : text + separator) {
        if (c != separator) {
            piece += c;
            continue;
        }
        if (!piece.empty()) pieces.push_back(piece);
        piece.clear();
    }
    return pieces;
}

std::string trimmed(const std::string& text) {
    const char* const blank = " \t\v\r\n\"'";
    const std::size_t first = text.find_first_not_of(blank);
    // Without this exit, substr would throw for a text made of blanks alone.
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(blank) - first + 1);
}

// Reads the file the way the game does, but insists on exactly one "=" per entry,
// since the game would silently cut a value at a second one.
std::map<std::string, std::string> readStrings(const std::string& text, std::vector<std::string>& problems) {
    std::map<std::string, std::string> out;
    for (const std::string& entry : cut(text, ';')) {
        if (trimmed(entry).empty()) continue;
        const std::vector<std::string> pieces = cut(entry, '=');
        if (pieces.size() != 2) {
            problems.push_back("entry without exactly one '=': " + entry);
            continue;
        }
        const std::string key = trimmed(pieces[0]);
        // A comment has no semicolon of its own, so it stays joined to the key after it; its marks
        // then show up here.
        if (key.find_first_of("/*#") != std::string::npos)
            problems.push_back("key swallowed other text: " + key);
        // emplace keeps the first value when a key is repeated.
        if (!out.emplace(key, trimmed(pieces[1])).second) problems.push_back("repeated key: " + key);
    }
    return out;
}

} // namespace

TEST(TextResources, LocalizableStringsHoldsEverySettingOnce) {
    const std::vector<std::uint8_t> bytes = readBytes(staticPath("Localizable.strings"));
    ASSERT_FALSE(bytes.empty());
    std::vector<std::string> problems;
    const auto strings = readStrings(std::string(bytes.begin(), bytes.end()), problems);
    // The message is evaluated just on failure, when the list has a first element.
    EXPECT_TRUE(problems.empty()) << problems.front();
    for (const char* key : {"app_key", "privacy_url", "share_text_finish", "rakuten_action_code_android",
                            "five_app_id_android", "five_rectangle_id_android"}) {
        ASSERT_TRUE(strings.count(key)) << key;
        EXPECT_FALSE(strings.at(key).empty()) << key;
    }
    EXPECT_EQ(strings.at("privacy_url").rfind("https://", 0), 0u);
    // The sample document the game fetches is named by the application key.
    EXPECT_TRUE(exists(staticPath("server/kw-json-bucket/date/" + strings.at("app_key") + ".json")));
}

TEST(TextResources, ShareTextIsAFormatOfOneNumberThenOneText) {
    const std::vector<std::uint8_t> bytes = readBytes(staticPath("Localizable.strings"));
    std::vector<std::string> problems;
    // operator[] gives an empty string for a missing key, which then fails the comparison at the
    // end.
    const std::string share =
        readStrings(std::string(bytes.begin(), bytes.end()), problems)["share_text_finish"];
    std::string conversions;
    // Collects each '%' with the character after it, then steps past both. "%d points, %s" gives
    // "%d%s"; "%02d" would add "%0" and fail.
    for (std::size_t at = share.find('%'); at != std::string::npos; at = share.find('%', at + 2)) {
        conversions += share.substr(at, 2);
    }
    EXPECT_EQ(conversions, "%d%s") << share;
}
