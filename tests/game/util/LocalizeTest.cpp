/*
 * Checks how localized strings are parsed, looked up and kept, and how the language picks the
 * strings file and the picture folder. parse() turns text into pairs without touching any state,
 * while getString() finds a file through the search paths and keeps its table for later calls.
 * That table, the language and the search paths are shared by the whole process, so the fixture
 * resets them before and after each of its tests.
 */
#include "engine/platform/FileUtils.h"
#include "game/util/Localize.h"
#include "support/TempWritableDir.h"
#include "tests/game/fixtures/Fixtures.h"

#include <gtest/gtest.h>

namespace {

class LocalizeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A table kept from an earlier test would answer getString() before this test's files were
        // ever read.
        Localize::reset();
        engine::FileUtils::getInstance().reset();
    }
    void TearDown() override {
        Localize::reset();
        engine::FileUtils::getInstance().reset();
    }

    void useFixtures() { engine::FileUtils::getInstance().setSearchPaths({fixturePath("")}); }
};

TEST_F(LocalizeTest, ReadsTheStringsFileThroughTheSearchPaths) {
    useFixtures();
    const struct {
        const char* key;
        const char* value;
    } cases[] = {
        {"app_key", "quillmere-test"},
        {"privacy_url", "abc"},
        {"a", "1"},                               // the first of two entries wins
        {"share_text", "x\ny"},                   // backslash-n becomes a line feed
        {"query_url", "https://example.com/?id"}, // cut at the "="
        {"k", ""},                                // the comment became part of that key
        {"spaced", "padded value"},               // blanks inside the quotes are trimmed
        {"quoted", "inner"},                      // so are apostrophes
        {"no_equals", ""},
        {"unknown", ""},
    };
    // An unknown key and a key without a value both give an empty string, so a caller cannot tell
    // them apart.
    for (const auto& c : cases) {
        EXPECT_EQ(Localize::getString(c.key), c.value) << c.key;
    }
}

// An entry is cut off at ";", trimmed, cut at "=", and its pieces are trimmed again. For "e"=""
// the first trim leaves e"= and the cut gives one piece, so no pair is made. For ""="v" it leaves
// ="v, again one piece. With a comment in front, the quote before k is no longer at an end of the
// piece and stays in the key. Line feeds written as backslash-n stay as they are here; getString()
// is where they come out converted.
TEST(LocalizeParse, CutsAtSemicolonsAndEqualsSigns) {
    const struct {
        const char* name;
        const char* text;
        std::map<std::string, std::string> pairs;
    } cases[] = {
        {"one entry and a trailing line feed", "\"privacy_url\" = \"abc\";\n", {{"privacy_url", "abc"}}},
        {"no semicolon at the end", "\"a\"=\"1\"", {{"a", "1"}}},
        {"first pair wins", "\"a\"=\"1\";\"a\"=\"2\";", {{"a", "1"}}},
        {"a third piece is dropped", "\"u\"=\"x\"=\"y\";", {{"u", "x"}}},
        {"empty stretches give no piece", ";;\"a\"==\"1\";;", {{"a", "1"}}},
        // The entry is trimmed before it is cut, so its outer quotes go first.
        {"an empty value defines nothing", "\"e\"=\"\";", {}},
        {"an empty key defines nothing", "\"\"=\"v\";", {}},
        {"the comment joins the key", "/* note */\n\"k\"=\"v\";", {{"/* note */\n\"k", "v"}}},
        {"a semicolon inside quotes cuts", "\"a\"=\"x;y\";", {{"a", "x"}}},
        {"backslashes are kept while reading", "\"a\"=\"x\\ny\";", {{"a", "x\\ny"}}},
        {"nothing", "", {}},
        // Editors that save UTF-8 with a byte-order mark put it before the first key.
        {"a byte-order mark at the start",
         "\xEF\xBB\xBF\"app_key\" = \"k\";\n\"b\"=\"2\";",
         {{"app_key", "k"}, {"b", "2"}}},
        {"only a byte-order mark", "\xEF\xBB\xBF", {}},
    };
    for (const auto& c : cases) {
        // The whole map is compared, so a stray extra pair fails the case as well.
        EXPECT_EQ(Localize::parse(c.text), c.pairs) << c.name;
    }
}

TEST_F(LocalizeTest, AMissingFileIsLookedForAgainOnEveryCall) {
    TempWritableDir dir;
    engine::FileUtils::getInstance().setSearchPaths({dir.path()});
    EXPECT_EQ(Localize::getString("app_key"), "");
    // An empty file gives no pairs and must not count as read, or the entry written next would
    // never be found.
    ASSERT_TRUE(engine::FileUtils::getInstance().writeStringToFile("", dir.path() + "Localizable.strings"));
    EXPECT_EQ(Localize::getString("app_key"), "");
    ASSERT_TRUE(engine::FileUtils::getInstance().writeStringToFile("\"app_key\" = \"k1\";\n",
                                                                   dir.path() + "Localizable.strings"));
    EXPECT_EQ(Localize::getString("app_key"), "k1");

    // Once read, the table stays as it was.
    ASSERT_TRUE(engine::FileUtils::getInstance().writeStringToFile("\"app_key\" = \"k2\";\n",
                                                                   dir.path() + "Localizable.strings"));
    EXPECT_EQ(Localize::getString("app_key"), "k1");
}

// Runs without the fixture and so relies on the default language, which LocalizeTest's TearDown
// puts back after a test has changed it.
TEST(LocalizeImagePath, JapaneseImagesLieUnderImage) {
    EXPECT_EQ(Localize::getImagePath("Common/a.png"), "image/Common/a.png");
}

TEST_F(LocalizeTest, TheLanguageGivenChoosesTheStringsFileAndThePictureFolder) {
    TempWritableDir dir;
    auto& files = engine::FileUtils::getInstance();
    files.setSearchPaths({dir.path()});
    ASSERT_TRUE(files.writeStringToFile("\"app_key\" = \"jp-key\";", dir.path() + "Localizable.strings"));
    ASSERT_TRUE(files.writeStringToFile("\"app_key\" = \"en-key\";", dir.path() + "Localizable_en.strings"));
    EXPECT_EQ(Localize::getLanguageCode(), "jp");
    EXPECT_EQ(Localize::getString("app_key"), "jp-key");

    // A new language forgets the table read for the old one.
    Localize::setLanguageCode("en");
    EXPECT_EQ(Localize::getString("app_key"), "en-key");
    EXPECT_EQ(Localize::getImagePath("Common/a.png"), "image_en/Common/a.png");
    // Going back also drops the English table, so the first file is read again.
    Localize::setLanguageCode("jp");
    EXPECT_EQ(Localize::getString("app_key"), "jp-key");

    // As in a new process.
    Localize::setLanguageCode("en");
    Localize::reset();
    EXPECT_EQ(Localize::getLanguageCode(), "jp");
    EXPECT_EQ(Localize::getImagePath("Common/a.png"), "image/Common/a.png");
}

} // namespace
