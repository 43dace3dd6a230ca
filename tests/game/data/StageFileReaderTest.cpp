/*
 * Checks StageFileReader, which turns the text of a stage file into stage records in a single pass
 * and keeps chosen root members as documents. It can read a text in place, from a view that stays
 * unchanged, or in parts side by side. These ways must agree with each other and with a slower
 * reference that looks everything up in a document of the whole text. Most tests go through
 * readCopy, which compares the first two on every text it is given.
 */
#include "game/data/StageFileReader.h"
#include "support/StageFileReference.h"
#include "tests/game/fixtures/Fixtures.h"

#include <gtest/gtest.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace {

using SM = StageManager;

// Read in place, and as it stands (which leaves it as it was): both give the same.
StageFileReading readCopy(std::string text, const std::vector<std::string>& kept = {}) {
    // Reading in place may change text, so the untouched copy has to be made before.
    const std::string original = text;
    const StageFileReading standing = StageFileReader::read(std::string_view(original), kept);
    StageFileReading inPlace = StageFileReader::read(text, kept);
    EXPECT_EQ(reference::difference(standing, inPlace), "") << original;
    EXPECT_EQ(standing.kept.size(), inPlace.kept.size());
    // The size check above does not end the function, so the loop stops at the shorter list
    // instead of running past it.
    for (size_t i = 0; i < std::min(standing.kept.size(), inPlace.kept.size()); ++i)
        EXPECT_TRUE(*standing.kept[i] == *inPlace.kept[i]) << original;
    // The copy that was read in place ends with this function while the result lives on, so
    // neither records nor kept documents may refer to the text they were read from.
    return inPlace;
}

std::string json(const rapidjson::Value& value) {
    // The writer adds no spaces and keeps the members in their order, so the result can be
    // compared as text however the source was laid out.
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return buffer.GetString();
}

} // namespace

// Read in one pass, the records are what look-ups in a document of the whole file give.
TEST(StageFileReader, ReadsAsLookUpsInTheWholeDocumentWould) {
    // The texts aim at points where one pass could easily differ from look-ups: names given twice,
    // the first perhaps of the wrong type, members in unusual order, list entries that are not
    // objects, numbers just inside and just outside 32 bits, list names nested too deep, and text
    // that breaks off or goes on after the value. The expected result comes from the reference, so
    // a changed reading rule has to be made there too.
    const char* const texts[] = {
        R"({"data_date_1": [{"stageId": 1, "stageId": 2, "name": 5, "name": "late", "first_open": true, "first_open": 1}]})",
        R"({"data_date_1": {"stageId": 1}, "data_date_1": [{"stageId": 2}]})",
        R"({"data_date_2": [{"section": [{"type": 1, "sectionId": 4}], "charaId": 7}]})",
        R"({"data_date_1": [{"section": {"type": 1}}, {"section": [1, [2], {"type": 2, "type": 1}]}]})",
        R"({"data_friend_3": [3, [4, {"stageId": 9}], null, {"stageId": 2147483647, "charaId": 2147483648, "age": -2147483649, "gender": 1.0}]})",
        R"({"data_friend_1": [{"name": "a\"b\\c\u00e9\n", "job": "\u3042\ud83d\ude00", "profile": {"x": [1, {"name": "inner"}]}}]})",
        R"({"data_date_3": [{"section": [{"text_answer_1": "a", "text_answer_1": "b", "score1": 2, "score1": 1, "score5": 2, "text_answer_5": "e", "scoreX": 1}]}]})",
        R"({"": [{"stageId": 5}], "status_a": {"data_date_1": [{"stageId": 6}]}})",
        R"({"data_date_1": [{"stageId": -1, "section": [{"type": -3, "sectionId": -7, "bg": 1, "text_question": null}]}]})",
        R"({"data_date_1": [{"text_closing_1_low": "bye", "text_closing_1_low": "late", "text_closing_2_high": 3, "text_closing_2_middle": ["x"], "text_closing_1_high": {"a": "b"}, "text_closing_3_high": "no such",
            "section": [{"text_reaction_1": "r1", "text_reaction_1": "again", "text_reaction_2": null, "text_reaction_3": {"t": "x"}, "text_reaction_4": "r4", "text_reaction_5": "r5"}, {}]}]})",
        R"([{"stageId": 1}])",
        R"("data_date_1")",
        R"({"data_date_1": [{"stageId": 1}]}   )",
        R"({"data_date_1": [{"stageId": 1}]} x)",
        R"({"data_date_1": [{"stageId": 1})",
        "",
    };
    for (const char* text : texts) {
        EXPECT_EQ(reference::difference(readCopy(text), reference::read(text)), "") << text;
    }
    const std::string fixture = readFixture("stages.json");
    const StageFileReading fromFixture = readCopy(fixture);
    EXPECT_TRUE(fromFixture.parsed);
    EXPECT_EQ(reference::difference(fromFixture, reference::read(fixture)), "");
}

// A stage file holds at least one of the six stage lists (an array, empty or
// not, the first member of its name); other objects are not stage files.
TEST(StageFileReader, TheStageListsThereAreToldApart) {
    // Bit n of the result stands for volume n: data_date_2 is bit 1 and data_friend_3 bit 5,
    // together 34. The first member of a name decides even when it is no array, so a number
    // followed by an array of the same name gives 0. Names count only at the root of an object.
    const struct {
        const char* text;
        uint32_t lists;
    } cases[] = {
        {R"({"data_date_1": []})", 1u},
        {R"({"data_friend_3": [{"stageId": 1}], "data_date_2": []})", (1u << 5) | (1u << 1)},
        {R"({"error": "maintenance"})", 0u},
        {R"({})", 0u},
        {R"({"data_date_1": {"stageId": 1}, "data_date_2": null, "data_friend_1": "[]"})", 0u},
        {R"({"data_date_1": 1, "data_date_1": []})", 0u},
        {R"({"": [], "data_date_4": [], "status_a": {"data_date_1": []}})", 0u},
        {R"([{"data_date_1": []}])", 0u},
    };
    for (const auto& c : cases) {
        const StageFileReading reading = readCopy(c.text);
        EXPECT_EQ(reading.stageLists, c.lists) << c.text;
        EXPECT_EQ(reading.hasStageList(), c.lists != 0) << c.text;
    }
}

TEST(StageFileReader, AZeroByteInsideTheTextFailsTheReading) {
    // The length is given because a string made from the bare literal would end at the zero byte.
    // Here 19 characters of valid JSON are followed by the zero as the 20th.
    EXPECT_FALSE(readCopy(std::string("{\"data_date_1\": []}\0", 20)).parsed);
    EXPECT_FALSE(readCopy(std::string("{\"data_date_1\": [\"a\0b\"]}", 25)).parsed);
}

// An editor may save the file with a UTF-8 byte-order mark in front: it is
// skipped, in one reading and in parts; a mark cut short, or a zero byte
// after the value, is not JSON.
TEST(StageFileReader, AByteOrderMarkInFrontIsSkippedAndNothingElse) {
    const std::string fixture = readFixture("stages.json");
    // The fixture's closing brace is cut off and two members of 600 KiB each are added. That makes
    // the text large enough to be read in parts, so the mark is tried on that way too.
    const std::string large = fixture.substr(0, fixture.rfind('}')) + ", \"pad1\": \"" +
                              std::string(600 * 1024, 'p') + "\", \"pad2\": \"" +
                              std::string(600 * 1024, 'q') + "\"}";
    for (const std::string& text : {fixture, large}) {
        const StageFileReading marked = readCopy("\xEF\xBB\xBF" + text, {"status_a"});
        EXPECT_TRUE(marked.parsed);
        EXPECT_TRUE(marked.rootIsObject);
        EXPECT_EQ(reference::difference(marked, reference::read(text)), "");
        // Without this check two readings that both found nothing would agree and pass.
        EXPECT_FALSE(marked.volumes[0].empty());
        EXPECT_EQ(reference::difference(marked, reference::read("\xEF\xBB\xBF" + text)), "");
    }
    // In order: a mark of two bytes, a mark of one, a second mark after the first, a zero byte
    // after the value, and a space in front of the mark.
    const std::string refused[] = {
        "\xEF\xBB" + fixture, "\xEF" + fixture, "\xEF\xBB\xBF\xEF\xBB\xBF" + fixture,
        "\xEF\xBB\xBF" + fixture + std::string(1, '\0'), " \xEF\xBB\xBF" + fixture};
    for (const std::string& text : refused) EXPECT_FALSE(readCopy(text).parsed) << text.substr(0, 8);
}

TEST(StageFileReader, KeptMembersAreTheFirstOfTheirNameAsDocuments) {
    // The kept documents come in the order of the names asked for, not in that of the text, and a
    // name that is not there gives a null value, so the positions stay in step. Of the two
    // status_a members the first is kept, with trap_on 1. The number 18446744073709551615 is the
    // largest in 64 bits without a sign and must not turn into a rounded fraction.
    const auto reading = readCopy(
        R"({"status_a": {"trap_on": 1, "list": [1, 2.5, "x", null, true, {"k": -3}], "big": 18446744073709551615},
            "trap_a": [{"avarage": 10, "appear": 2.5}], "status_a": {"trap_on": 0}, "n": 3, "last": "end"})",
        {"status_a", "trap_a", "n", "last", "missing"});
    ASSERT_TRUE(reading.parsed);
    ASSERT_EQ(reading.kept.size(), 5u);
    EXPECT_EQ(json(*reading.kept[0]),
              R"({"trap_on":1,"list":[1,2.5,"x",null,true,{"k":-3}],"big":18446744073709551615})");
    EXPECT_EQ(json(*reading.kept[1]), R"([{"avarage":10,"appear":2.5}])");
    EXPECT_EQ(json(*reading.kept[2]), "3");
    EXPECT_EQ(json(*reading.kept[3]), R"("end")");
    EXPECT_TRUE(reading.kept[4]->IsNull());
}

// A large text is read in parts side by side, to the same records and kept
// members as one reading: of a name given more than once the first counts,
// also when the two fall in different parts.
TEST(StageFileReader, ALargeTextReadInPartsReadsAsOneReadingWould) {
    // Padding drives the text over the size from which it is split, and placed between two members
    // of one name it can put them into different parts.
    const std::string padding(600 * 1024, 'p');
    const auto pad = [&padding](int n) { return "\"pad" + std::to_string(n) + "\": \"" + padding + "\""; };
    const std::string fixture = readFixture("stages.json");
    const std::vector<std::string> kept = {"status_a", "trap_a", "missing"};
    const std::string texts[] = {
        fixture.substr(0, fixture.rfind('}')) + ", " + pad(1) + ", " + pad(2) + "}",
        "{\"data_date_1\": [{\"stageId\": 1}], " + pad(1) + ", \"status_a\": {\"trap_on\": 1}, " + pad(2) +
            ", \"data_date_1\": [{\"stageId\": 2}], \"status_a\": 3, " + pad(3) +
            ", \"data_date_2\": [], \"trap_a\": [1], " + pad(4) + ", \"data_date_2\": [{\"stageId\": 5}]}",
    };
    for (const std::string& text : texts) {
        const auto parts = StageFileReader::readInParts(text, kept);
        // A text that is not split gives no value. Without this check the test would say nothing
        // about the reading in parts.
        ASSERT_TRUE(parts.has_value()) << "read in parts";
        EXPECT_TRUE(parts->parsed);
        const StageFileReading whole = reference::read(text);
        EXPECT_EQ(reference::difference(*parts, whole), "");
        const StageFileReading one = readCopy(text, kept);
        ASSERT_EQ(parts->kept.size(), one.kept.size());
        for (size_t i = 0; i < one.kept.size(); ++i) EXPECT_EQ(json(*parts->kept[i]), json(*one.kept[i]));
    }
    // The first status_a is the object and the later one the number 3, so the object must win
    // across the parts. The temporary reading lives until the end of this statement, long enough
    // for json to use its kept member.
    EXPECT_EQ(json(*StageFileReader::readInParts(texts[1], kept)->kept[0]), R"({"trap_on":1})");

    // What the parts cannot read, one reading of the whole decides.
    const std::string broken[] = {
        "{" + pad(1) + ", \"data_date_1\": [1, }, " + pad(2) + "}",
        "{" + pad(1) + ", \"data_date_1\": [1] " + pad(2) + "}",
        "{" + pad(1) + ", \"data_date_1\": [{\"name\": \"a\x01b\"}], " + pad(2) + "}",
        "[" + pad(1).substr(pad(1).find(':') + 2) + "]",
    };
    for (const std::string& text : broken) {
        EXPECT_FALSE(StageFileReader::readInParts(text, kept).has_value());
        EXPECT_EQ(readCopy(text, kept).parsed, reference::read(text).parsed);
    }
    // A small text is turned down even though it is valid, so a caller needs the reading in one
    // piece as well.
    EXPECT_FALSE(StageFileReader::readInParts(R"({"data_date_1": [], "status_a": 1})").has_value())
        << "small";
}
