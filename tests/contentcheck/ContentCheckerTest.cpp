/*
 * Checks the content checker's findings on stage documents built in memory. cleanDocument makes a
 * small document that gives no finding, a test changes it through RapidJSON, text serializes it,
 * and the fixture's check runs the checker on that text and returns the findings as strings. The
 * pictures and layouts the checker looks for stand in a temporary ResourceRoot made for each test.
 * Tests compare the findings with an empty text or look for the place and words of one message, so
 * a reworded message has to be changed here too.
 */
#include "contentcheck/BubbleLayout.h"
#include "contentcheck/ContentChecker.h"
#include "contentcheck/ResourceFinder.h"
#include "contentcheck/TextMeasure.h"
#include "game/data/StageManager.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Doc = rapidjson::Document;

// The order matters: cleanDocument numbers its characters along this list, so data_date_1 has
// characters 1 and 2, and data_friend_3 has 11 and 12.
const char* const kVolumes[] = {"data_date_1",   "data_date_2",   "data_date_3",
                                "data_friend_1", "data_friend_2", "data_friend_3"};

// A resource root holding the pictures of characters 1 to 30, two places and
// a stage select screen for Friend3 with two thumbnails.
class ResourceRoot {
public:
    // The clean document uses 1 to 12; 13 to 30 are free for tests that add stages, and 40 serves
    // as a character without pictures.
    static constexpr int kCharacters = 30;

    ResourceRoot() {
        std::string pattern = (fs::temp_directory_path() / "content-check-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in pattern, so it needs a string it can
        // change.
        path_ = mkdtemp(pattern.data());
        for (int chara = 1; chara <= kCharacters; ++chara) {
            for (const char* picture : {"icon.png", "chara.png", "phone.png"}) {
                touch("Common/images/chara/" + std::to_string(chara) + "/" + picture);
            }
        }
        // question names these two: chat.png for a phone chat and cafe.png for a date.
        touch("Common/images/bg/cafe.png");
        touch("Common/images/bg/chat.png");
        // The other five volumes get no layout, and the clean document still gives no finding for
        // them.
        touch("layouts/Friend3/scenes/StageSelectScene.csb",
              R"({"root": {"type": "node", "name": "StageSelectScene", "children": [
                   {"type": "container", "name": "thumbnails", "children": [
                     {"type": "button", "name": "1"}, {"type": "button", "name": "2"}]}]}})");
    }
    ~ResourceRoot() { fs::remove_all(path_); }
    const std::string& path() const { return path_; }

    // The default content is no real picture. The clean document passes with it, so the checker
    // asks only whether the file is there. An existing file is overwritten, which the test of the
    // stage select screen uses to swap the layout.
    void touch(const std::string& relative, const std::string& content = "png") {
        const fs::path file = fs::path(path_) / relative;
        // The directories have to exist first, since opening a stream creates the file but not its
        // parents.
        fs::create_directories(file.parent_path());
        std::ofstream(file) << content;
    }

private:
    std::string path_;
};

// Replaces the member or adds it. AddMember does not look for an existing name, so without the
// check an object could hold the same key twice. The value is moved in, not copied.
void set(Doc& doc, rapidjson::Value& object, const char* key, rapidjson::Value value) {
    // The name is copied into the document's memory because callers pass keys from temporary
    // strings, such as "text_answer_" with a number appended.
    rapidjson::Value name(key, doc.GetAllocator());
    if (object.HasMember(key)) {
        object[key] = value;
    } else {
        object.AddMember(name, value, doc.GetAllocator());
    }
}

// The text is copied into the document, so the argument may be a temporary. It is read up to its
// first zero byte; tests that need one inside a string use SetString with a length instead.
rapidjson::Value str(Doc& doc, const std::string& text) {
    return rapidjson::Value(text.c_str(), doc.GetAllocator());
}

// The answers turned by rotation places: the good one stands at place
// 1 + rotation, and it is never the longest.
rapidjson::Value question(Doc& doc, int id, int type, int rotation) {
    rapidjson::Value q(rapidjson::kObjectType);
    set(doc, q, "sectionId", rapidjson::Value(id));
    set(doc, q, "type", rapidjson::Value(type));
    set(doc, q, "bg", str(doc, type == 1 ? "chat.png" : "cafe.png"));
    set(doc, q, "text_question", str(doc, "週末、何してた？"));
    // The answers have 7, 9, 4 and 11 characters, with the grades below in the same order, so the
    // longest is the bad one.
    const char* answers[] = {"映画を観てたよ", "家でゆっくりしてた", "特に何も", "それ聞いてどうするの？"};
    const int grades[] = {2, 1, 1, 0};
    for (int n = 0; n < 4; ++n) {
        // With rotation 1, place 1 takes answer (0 - 1 + 4) % 4 = 3, the bad one, and place 2
        // takes answer 0, the good one. Adding 4 keeps the remainder from going negative for
        // rotations up to 4.
        const int from = (n - rotation + 4) % 4;
        set(doc, q, ("text_answer_" + std::to_string(n + 1)).c_str(), str(doc, answers[from]));
        set(doc, q, ("score" + std::to_string(n + 1)).c_str(), rapidjson::Value(grades[from]));
    }
    return q;
}

// The character's number also goes into the name, so a finding's "(名前 3)" tells which character
// was meant even where stage ids repeat or skip.
rapidjson::Value stage(Doc& doc, int id, int chara, int gender, int firstOpen) {
    rapidjson::Value s(rapidjson::kObjectType);
    set(doc, s, "stageId", rapidjson::Value(id));
    set(doc, s, "charaId", rapidjson::Value(chara));
    set(doc, s, "first_open", rapidjson::Value(firstOpen));
    set(doc, s, "name", str(doc, "名前 " + std::to_string(chara)));
    set(doc, s, "gender", rapidjson::Value(gender));
    set(doc, s, "age", rapidjson::Value(25));
    set(doc, s, "job", str(doc, "会社員"));
    set(doc, s, "personality", str(doc, "おだやか"));
    set(doc, s, "profile", str(doc, "休日は散歩をしている。"));
    // Stage by stage, the good answer moves through the four places.
    rapidjson::Value sections(rapidjson::kArrayType);
    // Stage 1 gets rotations 0 and 1, stage 2 gets 2 and 3, so over the four questions of a volume
    // the good answer stands once at each place and no warning about its place arises.
    sections.PushBack(question(doc, 1, 1, (2 * id - 2) % 4), doc.GetAllocator());
    // One question of type 1 and one of type 2: a stage lacking either is reported.
    sections.PushBack(question(doc, 2, 2, (2 * id - 1) % 4), doc.GetAllocator());
    set(doc, s, "section", std::move(sections));
    return s;
}

// A clean document: settings, a trap table and two stages (one of each gender,
// both open from the start) in every volume.
Doc cleanDocument() {
    Doc doc;
    // A new RapidJSON document holds null, and members can only be added to an object.
    doc.SetObject();
    rapidjson::Value status(rapidjson::kObjectType);
    set(doc, status, "share_link", str(doc, "https://quillmere.example/app"));
    // The value 1 suits each of these keys: it switches a flag on, is a valid weight, and as
    // cpe_stage_id is well within the 24 situations the document holds.
    for (const char* key : {"trap_count", "review_count", "interstitial_count", "cpe_stage_id", "trap_on",
                            "use_other_rectangle_id", "use_rakuten", "admob_ratio", "five_ratio", "adg_ratio",
                            "trap_admob_ratio", "trap_five_ratio", "trap_adg_ratio"}) {
        set(doc, status, key, rapidjson::Value(1));
    }
    set(doc, doc, "status_a", std::move(status));
    rapidjson::Value trap(rapidjson::kArrayType);
    // The larger bound comes first. The other way round, the entry with bound 0 would leave the
    // one after it never used, which is one of the mistakes tested below.
    for (const auto& [bound, appear] : {std::pair{5.0, 1.5}, std::pair{0.0, 0.6}}) {
        rapidjson::Value entry(rapidjson::kObjectType);
        set(doc, entry, "avarage", rapidjson::Value(bound));
        set(doc, entry, "appear", rapidjson::Value(appear));
        // PushBack moves the entry into the array and leaves it null, so a new one is built on
        // each pass.
        trap.PushBack(entry, doc.GetAllocator());
    }
    set(doc, doc, "trap_a", std::move(trap));
    // Counts on across the volumes, because a picture used by two stages is itself a finding.
    int chara = 1;
    for (const char* volume : kVolumes) {
        rapidjson::Value stages(rapidjson::kArrayType);
        stages.PushBack(stage(doc, 1, chara++, 1, 1), doc.GetAllocator());
        stages.PushBack(stage(doc, 2, chara++, 2, 1), doc.GetAllocator());
        set(doc, doc, volume, std::move(stages));
    }
    return doc;
}

std::string text(const Doc& doc) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    doc.Accept(writer);
    return buffer.GetString();
}

class ContentCheckerTest : public ::testing::Test {
protected:
    std::vector<std::string> check(const std::string& documentText) const {
        const ResourceFinder resources({root.path()});
        std::vector<std::string> lines;
        // A null measure is passed on as it is; tests that need measured text assert that there is
        // one.
        for (const ContentFinding& f : ContentChecker(resources, measure.get()).check(documentText)) {
            lines.push_back(f.toString());
        }
        return lines;
    }

    // Gives an empty text for no findings, so comparing with "" both tests for a clean result and
    // prints whatever was found instead.
    static std::string joined(const std::vector<std::string>& lines) {
        std::string all;
        for (const std::string& line : lines) all += line + "\n";
        return all;
    }

    ResourceRoot root;
    // Created anew for each test, after root. It is null where the font cannot be had.
    std::unique_ptr<TextMeasure> measure = TextMeasure::create(BubbleLayout::kFont, BubbleLayout::kFontSize);
};

std::string repeated(const std::string& piece, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += piece;
    return all;
}

// Points into the document itself, so changes through it are changes to the document. Adding
// members or stages can move values in memory, so the reference is fetched again for each use, not
// kept.
rapidjson::Value& firstStage(Doc& doc) { return doc["data_date_1"][0]; }
// The question at index 0 is the phone chat; the date's question is at index 1.
rapidjson::Value& firstQuestion(Doc& doc) { return firstStage(doc)["section"][0]; }

// Twenty more chat questions in the first stage, ids 3 to 22, the good
// answer at place 1 + rotation(n); longest makes it the longest answer.
void addQuestions(Doc& doc, const std::function<int(int)>& rotation, bool longest) {
    for (int n = 0; n < 20; ++n) {
        rapidjson::Value q = question(doc, 3 + n, 1, rotation(n));
        // rotation(n) counts from 0 and the answer keys from 1: rotation 2 puts the good answer in
        // "text_answer_3".
        const std::string good = "text_answer_" + std::to_string(rotation(n) + 1);
        // At 15 characters this is longer than the longest of the other answers, which has 11.
        if (longest) q[good.c_str()] = str(doc, "映画を観てたよ。すごくよかった");
        // PushBack moves the question, so q is not to be used after this.
        firstStage(doc)["section"].PushBack(q, doc.GetAllocator());
    }
}

} // namespace

TEST_F(ContentCheckerTest, CleanDocumentHasNoFindings) {
    ASSERT_NE(measure, nullptr) << "no Japanese font installed";
    // The other tests build on this one: were the clean document not clean, their findings could
    // come from somewhere else.
    EXPECT_EQ(joined(check(text(cleanDocument()))), "");
}

// The character's replies and closing lines are optional: a clean document
// stays clean with one of each member, of a length that reads well.
TEST_F(ContentCheckerTest, RepliesAndClosingLinesThatFitAddNoFindings) {
    ASSERT_NE(measure, nullptr) << "no Japanese font installed";
    Doc doc = cleanDocument();
    // One reply for each of the four answers. AddMember is enough here, as the clean document has
    // no replies yet.
    for (int n = 1; n <= 4; ++n) {
        firstQuestion(doc).AddMember(
            rapidjson::Value(("text_reaction_" + std::to_string(n)).c_str(), doc.GetAllocator()),
            str(doc, "ほんと？ありがとう、うれしいな"), doc.GetAllocator());
    }
    // Two situations and three bands make six closing lines. The keys come from the game's own
    // closingKey, so the checker has to accept the very names the game looks up.
    for (const auto situation : {StageManager::kSituationLine, StageManager::kSituationDate}) {
        for (const auto band : {StageManager::kBandHigh, StageManager::kBandMiddle, StageManager::kBandLow}) {
            firstStage(doc).AddMember(
                rapidjson::Value(StageManager::closingKey(situation, band).c_str(), doc.GetAllocator()),
                str(doc, "今日はありがとう！また話そうね"), doc.GetAllocator());
        }
    }
    EXPECT_EQ(joined(check(text(doc))), "");
}

// Each case breaks a clean document in one way; the one finding must name the
// place and say what is wrong.
TEST_F(ContentCheckerTest, EachAuthoringMistakeIsReportedWithItsPlace) {
    // The finding is only a part of the expected message, and a mistake may cause further findings
    // beside it. The function changes a document of its own, made new for each case.
    struct Case {
        const char* what;
        std::function<void(Doc&)> breakIt;
        const char* finding;
    };
    const std::string stage1 = "data_date_1, stage 1 (名前 1)";
    const Case cases[] = {
        {"missing settings", [](Doc& d) { d.RemoveMember("status_a"); }, "status_a: is missing"},
        {"switch as boolean", [](Doc& d) { d["status_a"]["trap_on"].SetBool(true); },
         "status_a: \"trap_on\" must be an integer, not a boolean"},
        {"switch other than 0 or 1", [](Doc& d) { d["status_a"]["use_rakuten"].SetInt(2); },
         "status_a: \"use_rakuten\" is 2: only 1 switches it on"},
        {"weight beyond a 32-bit integer", [](Doc& d) { d["status_a"]["five_ratio"].SetUint64(5000000000u); },
         "status_a: \"five_ratio\" is 5000000000: a weight runs from 0 to 4294967295"},
        {"negative trap weight", [](Doc& d) { d["status_a"]["trap_adg_ratio"].SetInt(-1); },
         "status_a: \"trap_adg_ratio\" must not be negative"},
        {"weight as a fraction", [](Doc& d) { d["status_a"]["admob_ratio"].SetDouble(0.5); },
         "status_a: \"admob_ratio\" must be an integer, not a number"},
        {"retention count beyond the situations", [](Doc& d) { d["status_a"]["cpe_stage_id"].SetInt(25); },
         "status_a: \"cpe_stage_id\" is 25, but the volumes hold 24 situations: the retention event "
         "\"clear25\" can never be sent"},
        {"trap delay beyond a float", [](Doc& d) { d["trap_a"][0]["appear"].SetDouble(1e39); },
         "trap_a entry 1: \"appear\" is beyond the seconds the game can hold"},
        {"no weight for rectangles",
         [](Doc& d) {
             // All three have to be 0: the message is about the sum, and a single weight above 0
             // would leave a network to choose.
             for (const char* k : {"admob_ratio", "five_ratio", "adg_ratio"}) d["status_a"][k].SetInt(0);
         },
         "add up to 0: no network can serve"},
        {"share link not a link", [&](Doc& d) { d["status_a"]["share_link"] = str(d, "quillmere"); },
         "status_a: \"share_link\" must be a web address"},
        {"trap table smallest first",
         [](Doc& d) {
             // With the bounds swapped to 0 and 5, entry 1 already covers what entry 2 is for.
             d["trap_a"][0]["avarage"].SetDouble(0);
             d["trap_a"][1]["avarage"].SetDouble(5);
         },
         "trap_a entry 2: is never used: entry 1 has a bound no larger"},
        {"trap delay not a number", [&](Doc& d) { d["trap_a"][1]["appear"] = str(d, "1"); },
         "trap_a entry 2: \"appear\" must be a number"},
        {"missing volume", [](Doc& d) { d.RemoveMember("data_friend_2"); }, "data_friend_2: is missing"},
        {"misspelt volume",
         [](Doc& d) {
             // This is a deep copy, so it outlives the removal of the original in the next line.
             // The volume comes back without its second underscore and counts as missing.
             rapidjson::Value moved(d["data_friend_3"], d.GetAllocator());
             d.RemoveMember("data_friend_3");
             d.AddMember("data_friend3", moved, d.GetAllocator());
         },
         "data_friend_3: is missing"},
        {"stage id as string", [&](Doc& d) { firstStage(d)["stageId"] = str(d, "1"); },
         "data_date_1, stage #1 (名前 1): \"stageId\" must be an integer, not a string"},
        {"missing name", [](Doc& d) { firstStage(d).RemoveMember("profile"); }, "\"profile\" is missing"},
        {"empty job", [&](Doc& d) { firstStage(d)["job"] = str(d, ""); }, "\"job\" is empty"},
        {"job not UTF-8", [&](Doc& d) { firstStage(d)["job"] = str(d, "会社\xe5\x93"); },
         "data_date_1, stage 1 (名前 1): \"job\" is not valid UTF-8 from byte 7 on"},
        {"answer not UTF-8", [&](Doc& d) { firstQuestion(d)["text_answer_2"] = str(d, "\xc0\xafはい"); },
         "section 1: \"text_answer_2\" is not valid UTF-8 from byte 1 on: the game shows \xEF\xBF\xBD "
         "(U+FFFD) there"},
        {"gender out of range", [](Doc& d) { firstStage(d)["gender"].SetInt(3); },
         "\"gender\" must be 1 (male) or 2 (female)"},
        {"first_open as 2", [](Doc& d) { firstStage(d)["first_open"].SetInt(2); }, "\"first_open\" is 2"},
        {"missing picture", [](Doc& d) { firstStage(d)["charaId"].SetInt(40); },
         "the resources have no Common/images/chara/40/icon.png"},
        {"shared picture", [](Doc& d) { d["data_date_2"][0]["charaId"].SetInt(1); },
         "charaId 1 is already the picture of data_date_1, stage 1"},
        {"fifth answer",
         [&](Doc& d) { firstQuestion(d).AddMember("text_answer_5", str(d, "もう一つ"), d.GetAllocator()); },
         "section 1: \"text_answer_5\": a question has exactly four answers"},
        {"three answers", [](Doc& d) { firstQuestion(d).RemoveMember("text_answer_4"); },
         "section 1: \"text_answer_4\" is missing"},
        {"missing grade", [](Doc& d) { firstQuestion(d).RemoveMember("score2"); },
         "section 1: \"score2\" is missing"},
        {"grade out of range", [](Doc& d) { firstQuestion(d)["score4"].SetInt(-1); }, "\"score4\" is -1"},
        {"no good answer", [](Doc& d) { firstQuestion(d)["score1"].SetInt(1); }, "no answer is graded 2"},
        {"answer given twice",
         [&](Doc& d) { firstQuestion(d)["text_answer_3"] = str(d, "家でゆっくりしてた"); },
         "\"text_answer_3\" repeats an earlier answer"},
        {"type out of range", [](Doc& d) { firstQuestion(d)["type"].SetInt(0); }, "\"type\" is 0"},
        {"background as path", [&](Doc& d) { firstQuestion(d)["bg"] = str(d, "../secret.png"); },
         "must be a file name in Common/images/bg, not a path"},
        {"background not drawn", [&](Doc& d) { firstQuestion(d)["bg"] = str(d, "moon.png"); },
         "the resources have no Common/images/bg/moon.png"},
        {"repeated section id", [](Doc& d) { firstStage(d)["section"][1]["sectionId"].SetInt(1); },
         "sectionId 1 is used twice in this stage"},
        {"misspelt member",
         [&](Doc& d) { firstQuestion(d).AddMember("text_qestion", str(d, "x"), d.GetAllocator()); },
         "\"text_qestion\" is not a member the game reads"},
        {"question too long",
         [&](Doc& d) {
             // 240 characters, twenty times a piece of 12.
             firstQuestion(d)["text_question"] = str(d, repeated("とても長い話なんだけど、", 20));
         },
         "\"text_question\" does not fit"},
        {"date's question too long for the balloon beside the face",
         [&](Doc& d) {
             // Index 1 is the date's question, which is measured in the narrower balloon beside
             // the face and not in the chat bubble.
             firstStage(d)["section"][1]["text_question"] =
                 str(d, repeated("ずっと話したかったことがあるんだ。", 5));
         },
         "\"text_question\" does not fit the date's question balloon"},
        {"answer too long for its card in the answer review",
         [&](Doc& d) { firstQuestion(d)["text_answer_2"] = str(d, repeated("たのしかったね。", 14)); },
         "\"text_answer_2\" does not fit the answer review's answer: it takes 5 lines, the answer review's "
         "answer holds 3"},
        {"personality beyond the two lines of the character card",
         [&](Doc& d) { firstStage(d)["personality"] = str(d, repeated("とても明るくて元気。", 8)); },
         "data_date_1, stage 1 (名前 1): \"personality\" does not fit the character card's personality line: "
         "it takes 4 lines, the "
         "character card's personality line holds 2"},
        {"two characters alone on the personality's last line",
         [&](Doc& d) {
             // The text is short enough for the line's room; what is reported is only the break,
             // which leaves the last character and its full stop by themselves.
             firstStage(d)["personality"] = str(d, "明るくて面倒見がいい。ちょっぴりおっちょこちょい。");
         },
         "data_date_1, stage 1 (名前 1): warning: \"personality\" leaves \"い。\" alone on the last line of "
         "the character card's"},
        {"one character alone on an answer's last line",
         [&](Doc& d) {
             // The last two of 26 characters end up on a line of their own. That gives a warning,
             // while a text that does not fit is a problem.
             firstQuestion(d)["text_answer_1"] =
                 str(d, "おかげでなんとか書けそうだからお礼にラーメンおごるわ");
         },
         "warning: \"text_answer_1\" leaves \"るわ\" alone on the last line"},
        {"reply not a string",
         [](Doc& d) { firstQuestion(d).AddMember("text_reaction_2", 3, d.GetAllocator()); },
         "section 1: \"text_reaction_2\" must be a string, not an integer"},
        {"empty reply",
         [&](Doc& d) { firstQuestion(d).AddMember("text_reaction_1", str(d, ""), d.GetAllocator()); },
         "section 1: \"text_reaction_1\" is empty"},
        {"fifth reply",
         [&](Doc& d) { firstQuestion(d).AddMember("text_reaction_5", str(d, "ふうん"), d.GetAllocator()); },
         "section 1: \"text_reaction_5\" is not a member the game reads"},
        {"reply beyond the result screen's balloon",
         [&](Doc& d) {
             // Five pieces of 12 characters make 60, which take 6 lines where the balloon holds 5:
             // just one line too many.
             firstQuestion(d).AddMember("text_reaction_3", str(d, repeated("ありがとう、うれしいよ。", 5)),
                                        d.GetAllocator());
         },
         "section 1: \"text_reaction_3\" does not fit the result screen's balloon: it takes 6 lines, the "
         "result "
         "screen's balloon holds 5"},
        {"closing line not a string",
         [](Doc& d) { firstStage(d).AddMember("text_closing_2_low", true, d.GetAllocator()); },
         "data_date_1, stage 1 (名前 1): \"text_closing_2_low\" must be a string, not a boolean"},
        {"closing line of no situation",
         [&](Doc& d) { firstStage(d).AddMember("text_closing_3_high", str(d, "またね"), d.GetAllocator()); },
         "\"text_closing_3_high\" is not a member the game reads"},
        {"closing line beyond the finish screen's balloon",
         [&](Doc& d) {
             // 54 characters take 3 lines where 2 are free, again the smallest excess.
             firstStage(d).AddMember("text_closing_1_middle", str(d, repeated("今日はありがとう。", 6)),
                                     d.GetAllocator());
         },
         "data_date_1, stage 1 (名前 1): \"text_closing_1_middle\" does not fit the finish screen's balloon: "
         "it "
         "takes 3 lines, the finish screen's balloon holds 2"},
        {"good answer mostly the longest",
         [](Doc& d) {
             // The rotation runs evenly through the places, so only the length stands out. The
             // volume has its own 4 questions, where the good answer is never the longest, and
             // these 20: 20 of 24 is 83 %.
             addQuestions(
                 d, [](int n) { return n % 4; }, true);
         },
         "data_date_1: warning: the good answer is the longest in 20 of 24 questions (83 %; chance is 25 %)"},
        {"good answer mostly at one place",
         [](Doc& d) {
             // Rotation 2 is place 3. One of the volume's own 4 questions has its good answer
             // there too, so it is 21 of 24, or 87.5 %, printed as 88.
             addQuestions(
                 d, [](int) { return 2; }, false);
         },
         "data_date_1: warning: the good answer stands at place 3 in 21 of 24 questions (88 %; chance is 25 "
         "%)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from a clean document each time keeps one case's mistake out of the next.
        Doc doc = cleanDocument();
        c.breakIt(doc);
        const std::vector<std::string> findings = check(text(doc));
        EXPECT_NE(joined(findings).find(c.finding), std::string::npos) << joined(findings);
    }
}

// The game draws from the weights as they are, so every weight an unsigned
// 32-bit integer holds serves, and the largest ones do not overflow their sum.
TEST_F(ContentCheckerTest, EveryWeightOfAThirtyTwoBitIntegerServes) {
    Doc doc = cleanDocument();
    // 4294967295 is the largest unsigned 32-bit integer. Three of them add up to 12884901885,
    // which 32 bits cannot hold, so the sum has to be wider than the weights.
    for (const char* key : {"admob_ratio", "five_ratio", "adg_ratio"})
        doc["status_a"][key].SetUint(4294967295u);
    // A weight of 0 is fine as long as another in the same group is above 0.
    doc["status_a"]["trap_admob_ratio"].SetInt(20000);
    doc["status_a"]["trap_five_ratio"].SetInt(0);
    doc["status_a"]["trap_adg_ratio"].SetInt(0);
    // Six volumes of two stages with two situations each make 24. This is the last count that can
    // be reached; the case above with 25 is reported.
    doc["status_a"]["cpe_stage_id"].SetInt(24); // every situation cleared
    EXPECT_EQ(joined(check(text(doc))), "");
}

TEST_F(ContentCheckerTest, DocumentOverTheDownloadCapIsReportedWithBothSizes) {
    const std::string document = text(cleanDocument());
    const ResourceFinder resources({root.path()});
    // One byte less than the document, the smallest excess there can be.
    const size_t cap = document.size() - 1;
    const std::vector<ContentFinding> over = ContentChecker(resources, measure.get(), cap).check(document);
    ASSERT_FALSE(over.empty());
    // Comparing with position 0 means the message has to begin with these words, without a volume
    // or stage in front.
    EXPECT_EQ(over[0].toString().find("the document is " + std::to_string(document.size()) +
                                      " bytes (0.0 MiB), more than the game's download cap of " +
                                      std::to_string(cap) + " bytes"),
              0u)
        << over[0].toString();
    EXPECT_FALSE(over[0].warning);
    // The checker goes on with the document after this finding, so further mistakes would show up
    // here as well.
    EXPECT_EQ(over.size(), 1u) << "the rest of the document is clean";
    // The cap itself is still allowed: a document of exactly that size gives no finding.
    EXPECT_TRUE(ContentChecker(resources, measure.get(), document.size()).check(document).empty());
}

// The stage select screen shows the stages past its thumbnails on further
// pages made like them; it needs a thumbnail to make them from.
TEST_F(ContentCheckerTest, AnyNumberOfStagesFitsAStageSelectScreenWithAThumbnail) {
    Doc doc = cleanDocument();
    int chara = 13;
    // Adds stages 3 to 20 with characters 13 to 30, so no picture is used twice. The genders
    // alternate and none is open at first; each is opened by the earlier stage of its gender,
    // stage 3 by stage 2 and stage 4 by stage 1.
    for (int id = 3; chara <= ResourceRoot::kCharacters; ++id)
        doc["data_friend_3"].PushBack(stage(doc, id, chara++, 1 + id % 2, 0), doc.GetAllocator());
    // Makes sure that the volume, with 20 stages, is well past the two thumbnails of the layout.
    ASSERT_GT(doc["data_friend_3"].Size(), 12u);
    EXPECT_EQ(joined(check(text(doc))), "");

    // Overwrites the layout with one whose only thumbnail is "2". Having some thumbnail is not
    // enough: it is "1" that is looked for.
    root.touch("layouts/Friend3/scenes/StageSelectScene.csb",
               R"({"root": {"type": "node", "name": "StageSelectScene", "children": [
                   {"type": "container", "name": "thumbnails", "children": [{"type": "button", "name": "2"}]}]}})");
    // The whole text is compared, so the missing thumbnail is reported once for the volume and not
    // again for each of its 20 stages.
    EXPECT_EQ(joined(check(text(doc))),
              "data_friend_3: its stage select screen (layouts/Friend3/scenes/StageSelectScene.csb) has no "
              "thumbnail \"1\" in \"thumbnails\": no stage can be chosen\n");
}

TEST_F(ContentCheckerTest, SituationWithoutQuestionsIsReported) {
    Doc doc = cleanDocument();
    // Takes out the date's question at index 1 and leaves the phone chat, which therefore must not
    // be reported.
    firstStage(doc)["section"].Erase(firstStage(doc)["section"].Begin() + 1);
    const std::string all = joined(check(text(doc)));
    EXPECT_NE(all.find("data_date_1, stage 1 (名前 1): the date (type 2) has no questions"),
              std::string::npos)
        << all;
    EXPECT_EQ(all.find("phone chat (type 1) has no questions"), std::string::npos) << all;
}

TEST_F(ContentCheckerTest, SyntaxErrorsGiveLineAndColumn) {
    struct Case {
        const char* document;
        const char* where;
    };
    // Columns count from 1 and in characters. In the second case the quote of "x" is the 15th
    // character, though the two kanji before it take three bytes each, which would make it byte
    // 19.
    const Case cases[] = {
        {"{\n  \"a\": 1,\n  \"b\": ,\n}", "line 3, column 8"},
        {"{\"name\": \"蒼井\" \"x\": 1}", "line 1, column 15"},
        {"{} trailing", "line 1, column 4"},
        {"", "line 1, column 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        const std::vector<std::string> findings = check(c.document);
        // After a syntax error there is no document to look into, so nothing else is reported.
        ASSERT_EQ(findings.size(), 1u);
        EXPECT_NE(findings[0].find("JSON syntax error at " + std::string(c.where)), std::string::npos)
            << findings[0];
    }
    EXPECT_EQ(check("[1, 2]"), std::vector<std::string>{"the document must be a JSON object, not an array"});
}

// A JSON object without any of the six volumes (a server's error answer) is
// not a stage file: the game counts it as a failed download.
TEST_F(ContentCheckerTest, AnObjectWithoutAnyVolumeIsNotAStageFile) {
    for (const char* document : {R"({"error": "maintenance"})", "{}", R"({"status_a": {}, "trap_a": []})"}) {
        SCOPED_TRACE(document);
        const std::vector<std::string> findings = check(document);
        // One finding stands for the whole document; the missing settings and six missing volumes
        // are not listed one by one.
        ASSERT_EQ(findings.size(), 1u) << joined(findings);
        EXPECT_NE(findings[0].find("holds none of the six stage lists (\"data_date_1\", "),
                  std::string::npos);
        EXPECT_NE(findings[0].find("failed download"), std::string::npos) << findings[0];
    }
    Doc one = cleanDocument();
    for (const char* volume : kVolumes) {
        // Made into a string because comparing two C strings with != would compare their
        // addresses.
        if (std::string(volume) != "data_friend_3") one.RemoveMember(volume);
    }
    // A single volume is enough to make it a stage file. The other five are reported as missing,
    // but in other words.
    EXPECT_EQ(joined(check(text(one))).find("stage lists"), std::string::npos) << joined(check(text(one)));
}

// The checker reads the text as the game's reader does: a whole byte-order
// mark in front is skipped, a cut one or anything after the value (a zero
// byte too) is an error, and strings count to their full length.
TEST_F(ContentCheckerTest, ReadsTheDocumentAsTheGameDoes) {
    ASSERT_NE(measure, nullptr) << "no Japanese font installed";
    const std::string clean = text(cleanDocument());
    EXPECT_EQ(joined(check("\xEF\xBB\xBF" + clean)), "");
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so leaving them out counts
    // characters. The serialized document is a single line, so the byte after its end stands at
    // column characters + 1.
    const auto characters =
        std::count_if(clean.begin(), clean.end(), [](char c) { return (c & 0xC0) != 0x80; });
    struct Case {
        std::string document;
        std::string finding;
    };
    // The zero bytes are added through strings built with a length; a plain C string would end in
    // front of them and leave the document clean.
    const Case cases[] = {
        {"\xEF\xBB" + clean,
         "JSON syntax error at line 1, column 1: the text starts with a byte-order mark cut short"},
        {"\xEF" + clean, "JSON syntax error at line 1, column 1"},
        {clean + std::string(1, '\0'),
         "column " + std::to_string(characters + 1) +
             ": the document's value ends before this, and a zero byte follows it"},
        {"\xEF\xBB\xBF" + clean + std::string("\0}", 2), "a zero byte follows it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.finding);
        const std::vector<std::string> findings = check(c.document);
        ASSERT_EQ(findings.size(), 1u) << joined(findings);
        EXPECT_NE(findings[0].find(c.finding), std::string::npos) << findings[0];
    }
    Doc withZero = cleanDocument();
    // The length is given because the text has a zero byte inside: 8 bytes for chat.png, 1 for the
    // zero and 7 for the rest make 16. Read only up to the zero, the name would be that of an
    // existing picture and pass.
    firstQuestion(withZero)["bg"].SetString("chat.png\0../../x", 16, withZero.GetAllocator());
    // The two kanji take 6 bytes, the zero 1 and the blank with the digit 2, so 9.
    firstStage(withZero)["name"].SetString("名前\0 1", 9, withZero.GetAllocator());
    const std::string found = joined(check(text(withZero)));
    EXPECT_NE(found.find("data_date_1, stage 1 (名前\\u0000 1), section 1: \"bg\" \"chat.png\\u0000../../x\" "
                         "must be a file name in Common/images/bg, not a path"),
              std::string::npos)
        << found;
}

// A megabyte in an answer and in a name: the answer does not fit, found
// without laying the whole text out, and the findings quote the name by its
// beginning and length.
TEST_F(ContentCheckerTest, AMegabyteOfTextIsAShortFinding) {
    ASSERT_NE(measure, nullptr) << "no Japanese font installed";
    Doc doc = cleanDocument();
    // The character takes three bytes, so 1048576 / 3 gives 349525 of them, the number the
    // shortened name quotes below.
    const std::string megabyte = repeated("あ", 1024 * 1024 / 3);
    firstQuestion(doc)["text_answer_1"] = str(doc, megabyte);
    firstStage(doc)["name"] = str(doc, megabyte);
    const std::vector<std::string> findings = check(text(doc));
    const std::string all = joined(findings);
    // The text is in the document twice, so a finding that quoted it in full would go far beyond
    // this limit.
    EXPECT_LT(all.size(), 4000u) << all.substr(0, 1000);
    // The name is cut to its first 40 characters, followed by an ellipsis and the full count.
    const std::string place =
        "data_date_1, stage 1 (" + repeated("あ", 40) + "\xE2\x80\xA6 (349525 characters)), section 1: ";
    // "more than" instead of a number of lines: the measuring stops once the text is known not to
    // fit, so the full count is never worked out.
    EXPECT_NE(all.find(place + "\"text_answer_1\" does not fit the answer bubble: it takes more than "),
              std::string::npos)
        << all.substr(0, 1000);
    EXPECT_NE(
        all.find(place + "\"text_answer_1\" does not fit the answer review's answer: it takes more than "),
        std::string::npos);
}

// Stages open from "first_open" and by finishing the date of an earlier stage
// of the same gender; the search for the next one stops at a gap in the ids.
TEST_F(ContentCheckerTest, StagesThatCanNeverOpenAreFound) {
    struct StageRow {
        // One stage of data_date_1; its character's number comes from its position in the list and
        // not from the id.
        int id;
        int gender;
        int firstOpen;
    };
    struct Case {
        const char* what;
        std::vector<StageRow> stages;
        std::vector<std::string> expected; // findings about data_date_1, in order
    };
    // In the first case stage 1 opens 3, stage 2 opens 4 and stage 4 opens 5. Ids have to run from
    // 1 to the number of stages: 1, 2 and 4 are three stages, so 3 is missing and 4 lies outside.
    // In the last case 1, 2 and 2 are three stages as well, and again there is no 3.
    const Case cases[] = {
        {"chain of each gender", {{1, 1, 1}, {2, 2, 1}, {3, 1, 0}, {4, 2, 0}, {5, 2, 0}}, {}},
        {"second gender never first_open",
         {{1, 1, 1}, {2, 2, 0}, {3, 2, 0}},
         {"stage 2 (名前 2): never opens", "stage 3 (名前 3): never opens"}},
        {"no first_open at all", {{1, 1, 0}, {2, 2, 0}}, {"data_date_1: no stage has \"first_open\": 1"}},
        {"gap stops the chain",
         {{1, 1, 1}, {2, 2, 1}, {4, 1, 0}},
         {"data_date_1: has no stage 3", "stage 4 (名前 3): stageId 4 lies outside 1 to 3",
          "stage 4 (名前 3): never opens"}},
        {"an open stage opens only later ones",
         {{1, 1, 0}, {2, 2, 1}, {3, 1, 1}},
         {"stage 1 (名前 1): never opens"}},
        {"repeated id",
         {{1, 1, 1}, {2, 2, 1}, {2, 1, 0}},
         {"stage 2 (名前 3): stageId 2 is used twice", "data_date_1: has no stage 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Doc doc = cleanDocument();
        rapidjson::Value stages(rapidjson::kArrayType);
        int chara = 1;
        for (const StageRow& row : c.stages) {
            stages.PushBack(stage(doc, row.id, chara++, row.gender, row.firstOpen), doc.GetAllocator());
        }
        // The assignment moves the new list in place of the old one.
        doc["data_date_1"] = stages;
        std::vector<std::string> mine;
        for (const std::string& f : check(text(doc))) {
            // Rows past the second use characters 3 and up, which data_date_2 has too, so that
            // volume reports shared pictures. Only findings that begin with data_date_1 belong to
            // the case.
            if (f.rfind("data_date_1", 0) == 0) mine.push_back(f);
        }
        // Stops here on a different count, so that the loop below does not index past the end of
        // the expected findings. Nothing beyond those listed is accepted.
        ASSERT_EQ(mine.size(), c.expected.size()) << joined(mine);
        for (std::size_t i = 0; i < mine.size(); ++i)
            EXPECT_NE(mine[i].find(c.expected[i]), std::string::npos) << mine[i];
    }
}
