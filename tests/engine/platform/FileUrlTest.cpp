/*
 * Checks how a file URL is turned into a local path and how the file behind it is read. The first
 * test runs a table of URLs through pathOfFileUrl, which gives either the decoded path or an empty
 * optional and a reason. The second creates real files in a temporary directory and fetches them
 * through readFileUrl, whose result looks like an HTTP answer with status, body and error text. A
 * name with a space is written raw to disk but escaped in the URL, so decoding is exercised there
 * too.
 */
#include "engine/platform/FileUrl.h"
#include "engine/platform/FileUtils.h"
#include "support/TempWritableDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using engine::pathOfFileUrl;
using engine::readFileUrl;

TEST(FileUrl, NamesAnAbsolutePathOfThisMachine) {
    const struct {
        const char* url;
        const char* path; // null: refused
    } cases[] = {
        {"file:///srv/server/doc.json", "/srv/server/doc.json"},
        {"FILE:///srv/doc.json", "/srv/doc.json"},
        {"file://localhost/srv/doc.json", "/srv/doc.json"},
        {"file:///srv/a%20b/%E3%81%82.json", "/srv/a b/\xE3\x81\x82.json"},
        {"file:///srv/100%25.json", "/srv/100%.json"},
        {"file://server/share/doc.json", nullptr}, // another host
        {"file://relative/../doc.json", nullptr},
        {"file://", nullptr},
        {"file:///srv/doc%2", nullptr},       // cut escape
        {"file:///srv/doc%zz.json", nullptr}, // not hex
        {"file:///srv/doc.json%00.png", nullptr},
        {"https://example.com/doc.json", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        std::string why;
        const auto path = pathOfFileUrl(c.url, why);
        if (c.path == nullptr) {
            // The dereference in the message is evaluated only when the expectation fails, that
            // is, when there is a path to print.
            EXPECT_FALSE(path.has_value()) << *path;
            EXPECT_FALSE(why.empty());
        } else {
            ASSERT_TRUE(path.has_value()) << why;
            EXPECT_EQ(*path, c.path);
        }
    }
}

TEST(FileUrl, ReadsARegularFileWholeAndRefusesWhatIsNotOneOrTooLong) {
    TempWritableDir dir;
    const std::string text = "{\"sample\": \"\xE3\x81\x82\"}";
    ASSERT_TRUE(engine::FileUtils::getInstance().writeStringToFile(text, dir.file("a b.json")));
    { std::ofstream empty(dir.file("empty.json")); }
    std::filesystem::create_directories(dir.file("folder"));

    const auto whole = readFileUrl("file://" + dir.file("a%20b.json"), 1024);
    EXPECT_TRUE(whole.succeeded) << whole.errorText;
    EXPECT_EQ(whole.statusCode, 200);
    EXPECT_EQ(std::string(whole.body.begin(), whole.body.end()), text);

    // An empty file is a success with an empty body, so success has to be read from the flag and
    // not from the body size.
    const auto empty = readFileUrl("file://" + dir.file("empty.json"), 1024);
    EXPECT_TRUE(empty.succeeded) << empty.errorText;
    EXPECT_TRUE(empty.body.empty());

    // The limit is inclusive. The text is 17 bytes long, its one kana taking three of them: a
    // limit of 17 reads it whole, while 16 refuses it, names 16 in the error and returns no
    // partial body.
    const auto exact = readFileUrl("file://" + dir.file("a%20b.json"), text.size());
    EXPECT_TRUE(exact.succeeded) << exact.errorText;
    const auto longer = readFileUrl("file://" + dir.file("a%20b.json"), text.size() - 1);
    EXPECT_FALSE(longer.succeeded);
    EXPECT_NE(longer.errorText.find(std::to_string(text.size() - 1)), std::string::npos) << longer.errorText;
    EXPECT_TRUE(longer.body.empty());

    for (const std::string& name : {std::string("missing.json"), std::string("folder")}) {
        SCOPED_TRACE(name);
        const auto refused = readFileUrl("file://" + dir.file(name), 1024);
        EXPECT_FALSE(refused.succeeded);
        EXPECT_NE(refused.errorText.find(dir.file(name)), std::string::npos) << refused.errorText;
        EXPECT_TRUE(refused.body.empty());
    }
}
