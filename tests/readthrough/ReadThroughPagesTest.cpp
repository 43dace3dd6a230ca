// The read-through's pages: each finding beside what it concerns, every
// document text escaped, and no file named after the document's text.
#include "readthrough/ReadThroughPages.h"
#include "support/FileText.h"
#include "support/TempWritableDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

using namespace readthrough;
using SM = StageManager;

// Gives each question four answers graded good, normal, bad, normal, with empty reactions; a test
// that sets one reaction counts on three being left without a reply. The picture name follows from
// the number, so question 2 gets Date1/q2.png.
Question question(int number, int32_t sectionId, const std::string& text) {
    Question q;
    q.number = number;
    q.sectionId = sectionId;
    q.text = text;
    q.picture = "Date1/q" + std::to_string(number) + ".png";
    for (const auto grade : {SM::kScoreGood, SM::kScoreNormal, SM::kScoreBad, SM::kScoreNormal})
        q.answers.push_back({"answer", grade, "Date1/reaction.png", ""});
    return q;
}

// One Date1 volume whose ids the tests rely on. Stage 1 has a phone chat with question 1 in
// section 1 and question 2 in section 5, then a date whose question 1 is in section 7; stage 2 has
// only a chat with section 1. Question number and section id are separate, so a finding for
// section 5 is looked for at question 2.
std::vector<Volume> sampleVolumes() {
    Character first;
    first.stage.stageId = 1;
    first.stage.name = "湊 <b>&";
    first.stage.age = 26;
    first.situations = {{SM::kSituationLine,
                         "Date1/card.png",
                         {question(1, 1, "ラテ、口に合った？"), question(2, 5, "a\n<i>b</i>")}},
                        {SM::kSituationDate, "", {question(1, 7, "date")}}};
    Character second;
    second.stage.stageId = 2;
    second.stage.name = "ひより";
    second.situations = {{SM::kSituationLine, "", {question(1, 1, "遠足")}}};
    Volume volume;
    volume.type = SM::kDate1;
    volume.characters = {first, second};
    volume.summary = {"2 characters <of the summary>"};
    return {volume};
}

// A finding goes to the narrowest thing its place names that the sample holds. Section 5 of stage
// 1 exists, so it lands under {Date1, 1, 5}; section 9 has no question and falls back to stage 1;
// stage 4 is not in the volume and falls back to Date1. A "#3" is no id, so "section #3" goes to
// the character and "stage #3" to the volume.
TEST(ReadThroughPagesTest, EachFindingGoesBesideWhatItConcerns) {
    const std::vector<Volume> volumes = sampleVolumes();
    const std::vector<ContentFinding> findings = {
        {"data_date_1, stage 1 (湊 <b>&), section 5", "repeats an earlier answer"},
        {"data_date_1, stage 1 (湊 <b>&), section 7", "does not fit", true},
        {"data_date_1, stage 1 (湊 <b>&), section 9", "a section no question shows"},
        {"data_date_1, stage 1 (湊 <b>&), section #3", "must be an object"},
        {"data_date_1, stage 1 (湊 <b>&)", "the resources have no icon"},
        {"data_date_1, stage 2 (ひより), section 1", "too long"},
        {"data_date_1, stage 4 (gone)", "a stage the volume does not show"},
        {"data_date_1, stage #3", "must be an object"},
        {"data_date_1", "has no stage 3"},
        {"data_date_2, stage 1 (x), section 1", "a volume not read"},
        {"status_a", "is missing"},
        {"", "JSON syntax error at line 1, column 2"},
    };
    const PlacedFindings placed = placeFindings(findings, volumes);
    const auto messages = [](const std::vector<ContentFinding>& list) {
        std::vector<std::string> out;
        for (const auto& finding : list) out.push_back(finding.message);
        return out;
    };
    using Strings = std::vector<std::string>;
    // at() throws when the key is absent, so a finding filed elsewhere fails the test instead of
    // comparing as an empty list.
    EXPECT_EQ(messages(placed.questions.at({SM::kDate1, 1, 5})), Strings{"repeats an earlier answer"});
    EXPECT_EQ(messages(placed.questions.at({SM::kDate1, 1, 7})), Strings{"does not fit"});
    EXPECT_EQ(messages(placed.questions.at({SM::kDate1, 2, 1})), Strings{"too long"});
    // The exact size catches findings filed under extra keys: only sections 5 and 7 of stage 1 and
    // section 1 of stage 2 may appear.
    EXPECT_EQ(placed.questions.size(), 3u);
    EXPECT_EQ(messages(placed.characters.at({SM::kDate1, 1})),
              (Strings{"a section no question shows", "must be an object", "the resources have no icon"}));
    EXPECT_EQ(placed.characters.size(), 1u);
    EXPECT_EQ(messages(placed.volumes.at(SM::kDate1)),
              (Strings{"a stage the volume does not show", "must be an object", "has no stage 3"}));
    // Places that name no volume, such as status_a or an empty one, end here in their original
    // order. The finding for data_date_2, which the sample lacks, must not be among them.
    EXPECT_EQ(messages(placed.document), (Strings{"is missing", "JSON syntax error at line 1, column 2"}));
}

// A newline becomes a line break and a tab stays. The other low control bytes tried here become
// the visible symbol at U+2400 plus their value, so 0x0D gives U+240D, while 0x7F gives U+2421.
// That input states its length of 13 because it holds a zero byte, at which a plain C string would
// end.
TEST(ReadThroughPagesTest, EscapesEveryTextAndBreaksItsLines) {
    EXPECT_EQ(escapeHtml("a<b>&\"c'\nd"), "a&lt;b&gt;&amp;&quot;c&#39;<br>d");
    EXPECT_EQ(escapeHtml("こんばんは。"), "こんばんは。");
    // No control character reaches the page as it is.
    EXPECT_EQ(escapeHtml(std::string("名\0前\x01\x1f\r\x7f\tz", 13)),
              "名\xE2\x90\x80前\xE2\x90\x81\xE2\x90\x9F\xE2\x90\x8D\xE2\x90\xA1\tz");
    // U+0085 and U+009F are control characters of two UTF-8 bytes, and each becomes U+FFFD;
    // U+00A0, just past their range, stays. The literal is split because b is a hex digit and
    // would be read as part of the escape before it.
    EXPECT_EQ(escapeHtml("a\xC2\x85\xC2\x9F\xC2\xA0"
                         "b"),
              "a\xEF\xBF\xBD\xEF\xBF\xBD\xC2\xA0"
              "b");
}

TEST(ReadThroughPagesTest, WritesTheIndexAndOnePagePerVolumeWithTheFindingsInTheirQuestion) {
    TempWritableDir dir;
    std::string error;
    const std::vector<ContentFinding> findings = {
        {"data_date_1, stage 1 (湊 <b>&), section 5", "\"text_answer_3\" repeats <an> earlier answer"},
        {"trap_a", "is missing"}};
    // The braces hold the document's name, the seconds taken and the number of picture files, all
    // looked for in the index below. A failure stops the test here, since the rest reads the
    // written pages.
    ASSERT_TRUE(writePages(dir.path(), sampleVolumes(), findings, {"doc <1>.json", 12.5, 9}, error)) << error;
    EXPECT_EQ(volumePageName(SM::kDate1), "Date1.html");
    const std::string page = readFileText(dir.path() + "Date1.html");
    const std::string index = readFileText(dir.path() + "index.html");

    EXPECT_NE(page.find("湊 &lt;b&gt;&amp;"), std::string::npos);
    EXPECT_EQ(page.find("湊 <b>"), std::string::npos) << "a name is text, never markup";
    EXPECT_NE(page.find("a<br>&lt;i&gt;b&lt;/i&gt;"), std::string::npos);
    // The finding stands in the block of question 2 of the phone chat (section 5), and only there.
    const size_t block = page.find("id=\"s1-1-q2\"");
    // The search starts at the id, so the block's own class attribute has to stand before it;
    // otherwise this would find the same block again and the upper bound would be wrong.
    const size_t next = page.find("class=\"question\"", block);
    const std::string escaped = "&quot;text_answer_3&quot; repeats &lt;an&gt; earlier answer";
    const size_t finding = page.find(escaped);
    ASSERT_NE(block, std::string::npos);
    ASSERT_NE(finding, std::string::npos);
    EXPECT_GT(finding, block);
    EXPECT_LT(finding, next);
    // Searching on from the end of the first match and finding nothing shows that the page holds
    // the finding once.
    EXPECT_EQ(page.find(escaped, finding + escaped.size()), std::string::npos);
    EXPECT_NE(page.find("src=\"Date1/q2.png\""), std::string::npos);
    EXPECT_NE(page.find("<span class=\"grade grade-2\">good</span>"), std::string::npos);
    EXPECT_NE(page.find("<li>2 characters &lt;of the summary&gt;</li>"), std::string::npos);

    EXPECT_NE(index.find("href=\"Date1.html\""), std::string::npos);
    EXPECT_NE(index.find("doc &lt;1&gt;.json"), std::string::npos);
    EXPECT_NE(index.find("trap_a: is missing"), std::string::npos);
    EXPECT_NE(index.find("9 picture files, taken in 12.5 s"), std::string::npos);
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        if (entry.path().extension() == ".html") written.push_back(entry.path().filename().string());
    }
    // A directory_iterator gives no fixed order, so the names are sorted before they are compared.
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"Date1.html", "index.html"}));
}

// Each situation ends with the character's closing lines, band by band, and
// an answer without a reply says so, each where the reader looks for it.
TEST(ReadThroughPagesTest, ListsTheClosingLinesAndMarksWhatIsMissing) {
    std::vector<Volume> volumes = sampleVolumes();
    Character& first = volumes[0].characters[0];
    // closings[0] holds the phone chat's lines and closings[1] the date's, each ordered 70 and up,
    // 40 to 69, under 40. The empty middle line must be shown as "(none)".
    first.stage.closings[0] = {"<b>また</b>話そ", "", "ふーん & \"じゃあ\""};
    first.stage.closings[1] = {"デート<script>x</script>", "まあまあ", "残念"};
    first.situations[0].questions[0].answers[0].reaction = "<i>うれしい</i>";
    TempWritableDir dir;
    std::string error;
    ASSERT_TRUE(writePages(dir.path(), volumes, {}, {"doc.json", 1, 1}, error)) << error;
    const std::string page = readFileText(dir.path() + "Date1.html");
    EXPECT_EQ(page.find("<script>"), std::string::npos) << "a closing line is text, never markup";

    // The phone chat's lines after its last question and before the date.
    const size_t lastChat = page.find("id=\"s1-1-q2\"");
    const size_t date = page.find("<h3>date", lastChat);
    const size_t secondCharacter = page.find("id=\"s2\"");
    ASSERT_NE(lastChat, std::string::npos);
    ASSERT_NE(date, std::string::npos);
    // Cutting the page at the date heading makes a line printed under the wrong situation fail its
    // check.
    const std::string chat = page.substr(lastChat, date - lastChat);
    const std::string dateLines = page.substr(date, secondCharacter - date);
    EXPECT_NE(chat.find("70 points or more: &lt;b&gt;また&lt;/b&gt;話そ"), std::string::npos) << chat;
    EXPECT_NE(chat.find("title=\"text_closing_1_middle\">40 to 69: <span class=\"missing\">(none)</span>"),
              std::string::npos)
        << chat;
    EXPECT_NE(chat.find("under 40: ふーん &amp; &quot;じゃあ&quot;"), std::string::npos) << chat;
    EXPECT_NE(dateLines.find("70 points or more: デート&lt;script&gt;x&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(dateLines.find("40 to 69: まあまあ"), std::string::npos);
    EXPECT_NE(dateLines.find("under 40: 残念"), std::string::npos);
    // The second character has no lines at all: each band says so.
    const std::string second = page.substr(secondCharacter);
    size_t none = 0;
    for (size_t at = second.find("(none)"); at != std::string::npos; at = second.find("(none)", at + 1))
        ++none;
    EXPECT_EQ(none, 3u);

    // The reply that is there, and the three of the same question that are not.
    const size_t q1 = page.find("id=\"s1-1-q1\"");
    const std::string firstQuestion = page.substr(q1, lastChat - q1);
    EXPECT_NE(firstQuestion.find("→ &lt;i&gt;うれしい&lt;/i&gt;"), std::string::npos);
    size_t noReply = 0;
    for (size_t at = firstQuestion.find("(no reply)"); at != std::string::npos;
         at = firstQuestion.find("(no reply)", at + 1))
        ++noReply;
    EXPECT_EQ(noReply, 3u);
}

} // namespace

// Every field of the pages (names, profiles, questions, answers, notes,
// findings, summaries, the document's name) reaches them without a raw
// control character.
TEST(ReadThroughPagesTest, NoControlCharacterOfAnyFieldReachesThePages) {
    // The length is given because the first byte is zero. Newline and tab are left out, as the
    // check below allows both.
    const std::string controls("\0\x01\x1b\r\x7f", 5);
    std::vector<Volume> volumes = sampleVolumes();
    Character& character = volumes[0].characters[0];
    character.stage.name += controls;
    character.stage.job = "job" + controls;
    character.stage.personality = "personality" + controls;
    character.stage.profile = "profile" + controls;
    Question& question = character.situations[0].questions[0];
    question.text += controls;
    question.note = "note" + controls;
    question.answers[0].text += controls;
    question.answers[1].reaction = "reply" + controls;
    character.stage.closings[1][2] = "closing" + controls;
    volumes[0].summary.push_back("summary" + controls);
    // The place is built from the changed name, so it carries the control characters as well as
    // the message does.
    const std::vector<ContentFinding> findings = {
        {"data_date_1, stage 1 (" + character.stage.name + "), section 1", "finding" + controls},
        {"trap_a", "document finding" + controls}};
    TempWritableDir dir;
    std::string error;
    ASSERT_TRUE(writePages(dir.path(), volumes, findings, {"doc" + controls + ".json", 1, 1}, error))
        << error;
    for (const char* name : {"Date1.html", "index.html"}) {
        SCOPED_TRACE(name);
        const std::string page = readFileText(dir.path() + name);
        ASSERT_FALSE(page.empty());
        const auto raw = std::find_if(page.begin(), page.end(), [](char c) {
            // Where char is signed, the bytes of Japanese text are negative and would count as
            // less than 0x20, so the value is compared as unsigned.
            const auto byte = static_cast<unsigned char>(c);
            return (byte < 0x20 && c != '\n' && c != '\t') || byte == 0x7F;
        });
        EXPECT_EQ(raw, page.end())
            << "at byte " << (raw - page.begin()) << ": "
            << page.substr(static_cast<size_t>(std::max<std::ptrdiff_t>(0, raw - page.begin() - 40)), 80);
    }
    // The loop above would also pass if the fields were left out; this shows that the profile
    // arrived, with its zero byte turned into U+2400.
    EXPECT_NE(readFileText(dir.path() + "Date1.html").find("profile\xE2\x90\x80"), std::string::npos);
}
