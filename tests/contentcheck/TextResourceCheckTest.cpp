/*
 * Feeds small key/value files to the checker and compares its findings with what the game's own
 * reader would make of them. The line check is tested first, with exact reports for entries that
 * are cut, trimmed, merged or shadowed. The byte-order mark test asks Localize::parse itself what
 * happens to the key. The last tests use the whole-file check, which also covers texts the game
 * looks up, the shape of two of them and how long or unprintable values are quoted.
 */
#include "contentcheck/TextResourceCheck.h"
#include "game/util/Localize.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Joining the findings lets one comparison cover their number, order and wording, and a failure
// print them together. An empty string means there were no findings.
std::string joined(const std::vector<ContentFinding>& findings) {
    std::string all;
    for (const ContentFinding& f : findings) all += f.toString() + "\n";
    return all;
}

} // namespace

TEST(TextResourceCheck, FilesTheGameReadsAsWrittenAreClean) {
    // Layouts that must pass without a finding: the two characters \n inside a value, CRLF with a
    // blank line, blanks around the parts with no newline at the end, an apostrophe and escaped
    // quotes inside a value, and an empty file.
    const char* const files[] = {
        "\"app_key\" = \"quillmere_sample\";\n\"share_text_finish\" = \"「quillmere」で%d点！\\n%s\";\n",
        "\"app_key\" = \"x\";\r\n\r\n\"privacy_url\" = \"https://quillmere.example/privacy\";\r\n",
        "  \"app_key\"=\"x\" ;  \n\"inner\" = \"it's \\\"quoted\\\" inside\";",
        "",
    };
    for (const char* file : files) {
        SCOPED_TRACE(file);
        EXPECT_EQ(joined(checkTextResourceLines(file)), "");
    }
}

// Each case is a small file with one way the game reads it otherwise than
// its author wrote it; the findings name the line and what the game reads.
TEST(TextResourceCheck, WhatTheGameReadsOtherwiseIsReportedAtItsLine) {
    struct Case {
        const char* what;
        const char* file;
        std::string findings;
    };
    const Case cases[] = {
        {"key without a value", "\"app_key\" = \"x\";\n\"privacy_url\";\n",
         "line 2: \"privacy_url\" has no value: a look-up of it gives an empty text\n"},
        {"equals sign without a value", "\"privacy_url\" = ;\n",
         "line 1: \"privacy_url\" has no value: a look-up of it gives an empty text\n"},
        {"empty value", "\"privacy_url\" = \"\";\n",
         "line 1: \"privacy_url\" has no value: a look-up of it gives an empty text\n"},
        {"value with an equals sign", "\"query_url\" = \"https://example.com/?id=7\";\n",
         "line 1: \"query_url\": the game reads the value as \"https://example.com/?id\": it cuts every "
         "entry "
         "at \";\" and \"=\", also inside quotes\n"},
        {"value with a semicolon", "\"share_text_finish\" = \"%d点; %s\";\n\"app_key\" = \"x\";\n",
         "line 1: \"share_text_finish\": the game reads the value as \"%d点\": it cuts every entry at \";\" "
         "and "
         "\"=\", also inside quotes\n"},
        {"blanks inside the quotes", "\"spaced\" = \"  padded value  \";\n",
         "line 1: \"spaced\": the game reads the value as \"padded value\": it drops blanks, quotes and "
         "apostrophes at the ends of a value\n"},
        {"apostrophes inside the quotes", "\"quoted\" = \"'inner'\";\n",
         "line 1: \"quoted\": the game reads the value as \"inner\": it drops blanks, quotes and apostrophes "
         "at "
         "the ends of a value\n"},
        {"comment before a key", "\"a\" = \"1\";\n/* the application key */\n\"app_key\" = \"x\";\n",
         "line 2: is not an entry written \"key\" = \"value\";: the game has no comments, and reads this "
         "text "
         "into the key after it\n"
         "line 3: \"app_key\": the game does not find it: it reads the key as \"/* the application key "
         "*/\\n\"app_key\", "
         "with the text after the \";\" before it\n"},
        {"comment with a semicolon", "// keys; values\n\"app_key\" = \"x\";\n",
         "line 1: is not an entry written \"key\" = \"value\";: the game has no comments, and cuts this line "
         "at "
         "\";\" like entries\n"
         "line 2: \"app_key\": the game does not find it: it reads the key as \"values\\n\"app_key\", with "
         "the "
         "text after the \";\" before it\n"},
        {"entry without its semicolon", "\"app_key\" = \"x\"\n\"privacy_url\" = \"y\";\n",
         "line 1: has no \";\" at its end: the game reads the next line into its value\n"
         "line 2: \"privacy_url\": the game does not find it: it reads this line into the entry before it, "
         "which "
         "has no \";\"\n"},
        {"key written twice", "\"a\" = \"1\";\n\"b\" = \"2\";\n\"a\" = \"3\";\n",
         "line 3: \"a\" is given again: the game reads the one on line 1\n"},
        {"key with blanks", "\" app_key \" = \"x\";\n",
         "line 1: \" app_key \": the game does not find it: it drops blanks, quotes and apostrophes at the "
         "ends "
         "of a key\n"},
        {"bytes that are not UTF-8", "\"a\" = \"1\";\n\"share_text_finish\" = \"\xe7\x82\xb9\xff\";\n",
         "line 2: is not valid UTF-8 at byte 27 of the line: the game shows \xEF\xBF\xBD (U+FFFD) there\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The whole report is compared, so an extra finding fails a case just as a missing one
        // does.
        EXPECT_EQ(joined(checkTextResourceLines(c.file)), c.findings);
    }
}

// A byte-order mark is always named; it is a problem exactly when the
// game's reader then loses the first key.
TEST(TextResourceCheck, ByteOrderMarkIsReportedAsTheGameReadsIt) {
    const std::string file = "\xEF\xBB\xBF\"app_key\" = \"quillmere_sample\";\n\"privacy_url\" = \"x\";\n";
    const std::vector<ContentFinding> findings = checkTextResourceLines(file);
    // A key lost to the mark is named inside the same finding, so the count is one either way.
    ASSERT_EQ(findings.size(), 1u) << joined(findings);
    EXPECT_EQ(findings[0].place, "line 1");
    EXPECT_NE(findings[0].message.find("the file starts with a UTF-8 byte-order mark"), std::string::npos);
    // The expectation is taken from the game's parser at run time, so the test holds whether the
    // parser skips the mark or keeps it as part of the first key. If the key survives, the finding
    // is a warning; if not, it is a problem.
    const bool gameLosesTheKey = Localize::parse(file).count("app_key") == 0;
    EXPECT_EQ(findings[0].warning, !gameLosesTheKey) << findings[0].toString();
    if (gameLosesTheKey) {
        EXPECT_NE(findings[0].message.find("\"app_key\" is not found"), std::string::npos)
            << findings[0].message;
    }
}

// The texts the game looks up must be there, and the share text and the
// privacy address of a shape the game uses (its own rules decide).
TEST(TextResourceCheck, WhatTheGameRefusesOrFallsBackOnIsAProblem) {
    // Holds a valid entry for each of the six looked-up texts, so a case built from it differs in
    // one entry. The "100%%" shows that an escaped percent sign does not count as a conversion.
    const std::string good = "\"app_key\" = \"quillmere_sample\";\n"
                             "\"privacy_url\" = \"https://quillmere.example/privacy\";\n"
                             "\"share_text_finish\" = \"100%%中%d点！\\n%s\";\n"
                             "\"rakuten_action_code_android\" = \"QM-1\";\n"
                             "\"five_app_id_android\" = \"1\";\n\"five_rectangle_id_android\" = \"2\";\n";
    EXPECT_EQ(joined(checkTextResources(good)), "");
    // Swaps one entry of the good file for a new value, from the key's opening quote up to but not
    // including its newline. The key must be present in the good file: if it were not, the search
    // would give npos and the second substr would throw.
    const auto with = [&good](const std::string& key, const std::string& value) {
        const size_t line = good.find("\"" + key + "\"");
        return good.substr(0, line) + "\"" + key + "\" = \"" + value + "\";" +
               good.substr(good.find('\n', line));
    };
    struct Case {
        std::string file;
        std::string finding;
    };
    // The share text fails for surplus conversions, for the right two in the wrong order, and for
    // a lone "%" after a valid pair. For "app_key", cutting off the first line removes the key
    // while the last case leaves it with an empty value; both lead to the same finding.
    const Case cases[] = {
        {with("share_text_finish", "%s%s%s%s%n%d"),
         "\"share_text_finish\" \"%s%s%s%s%n%d\" is not one integer conversion (%d or %i) followed by one "
         "string conversion (%s)"},
        {with("share_text_finish", "%s %d"), "\"share_text_finish\" \"%s %d\" is not one integer conversion"},
        {with("share_text_finish", "%d点 %s %"), "\"share_text_finish\" \"%d点 %s %\" is not one integer"},
        {with("privacy_url", "file:///etc/passwd"),
         "\"privacy_url\" \"file:///etc/passwd\" is not an http, https or mailto address: the game does not "
         "open it"},
        {good.substr(good.find('\n') + 1), "the game finds no text for \"app_key\": the configuration is "
                                           "asked for under an empty name"},
        {with("app_key", ""), "the game finds no text for \"app_key\": the configuration is asked for"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string found = joined(checkTextResources(c.file));
        // Searches for a part of the report, because some cases give just the beginning of the
        // message and a file may bring further findings.
        EXPECT_NE(found.find(c.finding), std::string::npos) << found;
    }
    // An empty file: every text the game looks up is missing.
    const std::vector<ContentFinding> empty = checkTextResources("");
    // Six is the number of entries in the good file above, which passes without a finding.
    ASSERT_EQ(empty.size(), 6u) << joined(empty);
    for (const ContentFinding& finding : empty) {
        EXPECT_FALSE(finding.warning);
        EXPECT_EQ(finding.message.rfind("the game finds no text for \"", 0), 0u) << finding.message;
    }
}

// A finding shows a long text by its beginning, and control characters spelt out.
TEST(TextResourceCheck, LongAndControlTextIsShownShortAndReadable) {
    // A million letters and one control character make the 1000001 characters named in the
    // finding, of which the first 60 are shown.
    const std::string file = "\"share_text_finish\" = \"" + std::string(1000000, 'x') + "\x01\";\n";
    const std::string found = joined(checkTextResources(file));
    // The limit is on the whole report, which also holds findings for the five texts this file
    // leaves out.
    EXPECT_LT(found.size(), 4000u) << found.substr(0, 400);
    EXPECT_NE(found.find("\"" + std::string(60, 'x') + "\"\xE2\x80\xA6 (1000001 characters)"),
              std::string::npos)
        << found.substr(0, 400);
    const std::string control = joined(checkTextResources("\"share_text_finish\" = \"a\x01\x1b\";\n"));
    EXPECT_NE(control.find("\"a\\u0001\\u001B\" is not one integer conversion"), std::string::npos)
        << control;
}
