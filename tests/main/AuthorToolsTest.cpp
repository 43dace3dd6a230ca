// The program's tools for content authors, run as an author runs them: a
// warp to one question, a local document played and reloaded as it is
// edited, and the read-through of a volume into pictures and pages.
#include "engine/render/Image.h"
#include "support/GameFiles.h"
#include "support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <thread>

using namespace game_files;

namespace {

namespace fs = std::filesystem;

// Given to the runner by run() alone. Tests that start a ProgramRunner themselves are bounded by
// the time limit of waitForLog instead.
constexpr double kRunLimitSeconds = 120.0;

// Builds one question as JSON text. The question goes in as it is, so it must not need JSON
// escapes. The answers are four quoted strings in one list, quotes included; with fewer than four,
// the search for the next quote gives npos and substr throws std::out_of_range.
std::string section(int id, int type, const std::string& question, const std::string& answers = "") {
    const std::string bg = type == 1 ? "chat.png" : "cafe.png";
    const std::string own = answers.empty() ? "\"答えA\", \"答えB\", \"答えC\", \"答えD\"" : answers;
    std::string text = "{\"sectionId\": " + std::to_string(id) + ", \"type\": " + std::to_string(type) +
                       ", \"bg\": \"" + bg + "\", \"text_question\": \"" + question + "\"";
    // The four answers in order, graded good, normal, bad, normal.
    std::string rest = own;
    const int grades[] = {2, 1, 0, 1};
    for (int i = 1; i <= 4; ++i) {
        const size_t start = rest.find('"');
        const size_t end = rest.find('"', start + 1);
        // The cut keeps both quotes, so the piece is already a JSON string. Searching by bytes is
        // sound for the Japanese answers, since no byte of a multibyte UTF-8 character equals the
        // quote.
        text += ", \"text_answer_" + std::to_string(i) + "\": " + rest.substr(start, end - start + 1) +
                ", \"score" + std::to_string(i) + "\": " + std::to_string(grades[i - 1]);
        // Drops the text up to the closing quote just used; the comma and space left in front are
        // skipped by the next search for a quote.
        rest = rest.substr(end + 1);
    }
    return text + "}";
}

// Two characters in the first volume, the other volumes empty. The first
// one's name is markup, and its second chat question repeats an answer.
std::string smallDocument(const std::string& secondQuestion = "今度の日曜、豆を買いに行かない？") {
    // Two chat questions (type 1) and one date question (type 2). The section ids run on through
    // the stage, but a warp counts questions within one situation: section 3 is question 1 of the
    // date. Question 2's answers 2 and 3 are the same text, which is what the "repeats an earlier
    // answer" checks look for.
    const std::string stage1 =
        "{\"stageId\": 1, \"charaId\": 1, \"first_open\": 1, \"name\": \"湊 <b>&\", \"gender\": 1, \"age\": "
        "26, "
        "\"job\": \"バリスタ\", \"personality\": \"おだやか\", \"profile\": \"駅前のカフェで働く。\", "
        "\"section\": [" +
        section(1, 1, "ラテ、口に合った？") + ", " +
        section(2, 1, secondQuestion, "\"行きたい！\", \"いいよ\", \"いいよ\", \"寝てたい\"") + ", " +
        section(3, 2, "ここのパスタ、おすすめなんだ。") + "]}";
    const std::string stage2 =
        "{\"stageId\": 2, \"charaId\": 2, \"first_open\": 1, \"name\": \"ひより\", \"gender\": 2, \"age\": "
        "24, "
        "\"job\": \"保育士\", \"personality\": \"明るい\", \"profile\": \"保育園で働く。\", \"section\": [" +
        section(1, 1, "今日、遠足だったの") + ", " + section(2, 2, "この公園、よく来るんだ") + "]}";
    return "{\"status_a\": {\"share_link\": \"https://quillmere.example/app\", \"trap_count\": 5, "
           "\"review_count\": 3, "
           "\"interstitial_count\": 4, \"cpe_stage_id\": 1, \"trap_on\": 0, \"use_other_rectangle_id\": 0, "
           "\"use_rakuten\": 0, \"admob_ratio\": 1, \"five_ratio\": 0, \"adg_ratio\": 0, "
           "\"trap_admob_ratio\": 1, "
           "\"trap_five_ratio\": 0, \"trap_adg_ratio\": 0}, \"trap_a\": [{\"avarage\": 0, \"appear\": 0.6}], "
           "\"data_date_1\": [" +
           stage1 + ", " + stage2 +
           "], \"data_date_2\": [], \"data_date_3\": [], \"data_friend_1\": [], \"data_friend_2\": [], "
           "\"data_friend_3\": []}";
}

// Gives each test a folder of its own with a fresh document and an empty data folder. A test
// either calls run(), which waits for the program to end, or holds a ProgramRunner and edits files
// while the program is running.
class AuthorToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = makeTempDir("authoring");
        data_ = root_ + "data/";
        document_ = root_ + "document.json";
        fs::create_directories(data_);
        writeFile(document_, smallDocument());
    }
    void TearDown() override {
        // HasFailure() covers EXPECT and ASSERT failures alike, so the logs, pages and pictures of
        // a failed test stay on disk.
        if (!HasFailure())
            fs::remove_all(root_);
        else
            std::fprintf(stderr, "kept %s for a look\n", root_.c_str());
    }

    std::vector<std::string> withData(std::vector<std::string> extra) const {
        std::vector<std::string> arguments = {"--headless", "--data-dir", data_};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return arguments;
    }
    // One run, its error output alone in the file (the runner appends to it).
    ProgramRunner::Result run(const std::vector<std::string>& extra) const {
        // Without this, a loop over several cases could find its message in the output of an
        // earlier case. Removing a file that does not exist is no error, so the first run needs no
        // special care.
        fs::remove(errorFile());
        return ProgramRunner::run(withData(extra), errorFile(), kRunLimitSeconds);
    }
    std::string errorFile() const { return root_ + "stderr.txt"; }
    std::string errors() const { return readFile(errorFile()); }

    // Waits (in real time) until the error output holds text count times.
    bool waitForLog(const std::string& text, int count = 1, double seconds = 30.0) const {
        // The steady clock keeps the limit right if the system time is changed meanwhile. Running
        // out of time gives false and does not fail the test by itself, so callers wrap the call
        // in ASSERT_TRUE.
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            const std::string log = errors();
            int found = 0;
            // Counts from the start of the log on every pass, so lines written before the call
            // count too. To wait for a second occurrence, a caller asks for a count of 2, not for
            // one more.
            for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++found;
            if (found >= count) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    std::vector<std::string> screensSent() const {
        std::vector<std::string> names;
        for (const HostEvent& event : hostEvents(data_)) {
            if (event.name == "sendScreen") names.push_back(event.text);
        }
        return names;
    }

    // Must end with a slash, because the other paths are made by appending names to it.
    std::string root_;
    // Passed to every run as --data-dir; the host events and data.json are looked up here
    // afterwards.
    std::string data_;
    std::string document_;
};

TEST_F(AuthorToolsTest, TheCommandLineOfTheToolsIsCheckedBeforeAnythingRuns) {
    const std::string dir = root_ + "pages";
    const std::string fifo = root_ + "document.fifo";
    // Mode 0600 lets the program's user open the FIFO, so the refusal has to come from the kind of
    // file and not from its permissions. Nothing ever writes to it: a plain blocking open for
    // reading would wait until the run limit.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::vector<std::string> arguments;
        std::string error;
    } cases[] = {
        {{"--warp", "0:1"}, "--warp: \"0:1\" is not VOLUME:STAGE:SITUATION[:QUESTION]"},
        {{"--warp", "6:1:1"}, "--warp: the volume is a number from 0 to 5"},
        {{"--warp", "0:1:3"}, "--warp: the situation is 1 (phone chat) or 2 (date)"},
        {{"--warp", "0:1:1:0"}, "--warp: the question is a number from 1"},
        {{"--warp", "0:1:1", "--autoplay", "1"}, "--warp does not go with --autoplay"},
        {{"--volume", "1"}, "--volume goes with --read-through"},
        {{"--read-through", dir, "--volume", "6"}, "--volume needs a whole number from 0 to 5"},
        {{"--read-through", dir, "--frames", "5"}, "--read-through runs to its end: leave out --frames"},
        {{"--read-through", dir, "--warp", "0:1:1"}, "--read-through and --warp do not go together"},
        {{"--read-through", dir, "--autoplay", "1"}, "--read-through does not go with --autoplay"},
        {{"--content", root_ + "missing.json"}, ": cannot be read"},
        {{"--content", root_}, ": cannot be read"},
        // Refused without waiting for a writer, or reading a device without end.
        {{"--content", fifo}, ": cannot be read: " + fifo + " is a FIFO, not a regular file"},
        {{"--content", "/dev/zero"}, ": cannot be read: /dev/zero is a character device, not a regular file"},
        {{"--content", "document.json", "--config-base", "file:///nowhere"},
         "--content plays a local document"},
    };
    for (const auto& each : cases) {
        const auto result = run(each.arguments);
        EXPECT_EQ(result.exitCode, 2) << each.arguments.front();
        // The expected text is matched anywhere in the output, which is why some rows begin at the
        // colon and leave out the path before it.
        EXPECT_NE(errors().find(each.error), std::string::npos) << each.error << "\n" << errors();
    }
    // Several refused command lines named this folder for their pages; none of them may have
    // created it.
    EXPECT_FALSE(fs::exists(dir));
}

TEST_F(AuthorToolsTest, AWarpToAQuestionThatIsNotThereSaysWhatIsAndExitsWithTwo) {
    // The messages give the point in full: "0:9:1" comes back as 0:9:1:1, because a question left
    // out means question 1. In the second row stage 1 does have a section with id 3, but only one
    // question of type 2, so question 3 of the date does not exist.
    const struct {
        const char* point;
        const char* error;
    } cases[] = {
        {"0:9:1", "--warp 0:9:1:1: volume 0 (data_date_1) has no stage 9; its stage ids are 1-2"},
        {"0:1:2:3",
         "--warp 0:1:2:3: the date (2) of stage 1 of volume 0 (data_date_1) has 1 question; there is "
         "no question 3"},
        {"1:1:1", "--warp 1:1:1:1: volume 1 (data_date_2) has no stage 1; it has no stages"},
    };
    for (const auto& each : cases) {
        const auto result = run({"--content", document_, "--warp", each.point});
        EXPECT_EQ(result.exitCode, 2) << each.point;
        EXPECT_NE(errors().find(each.error), std::string::npos) << each.error << "\n" << errors();
    }
}

TEST_F(AuthorToolsTest, AWarpStartsOnTheQuestionWithTheDownloadedDocumentToo) {
    const std::string shot = root_ + "warp.png";
    const auto sample = stagesOf(sampleDocument(), 3);
    // The warp below goes to volume 3, stage 2, situation 2, question 4, so the sample needs a
    // second stage with at least four date questions. ASSERT stops the test before sample[1] is
    // read out of range.
    ASSERT_GE(sample.size(), 2u);
    ASSERT_GE(sample[1].questions[2], 4);
    // The macro is a string literal that the compiler joins to its neighbours, giving a file URL
    // into the source tree. The document thus takes the configuration route, not --content, and
    // needs no network.
    const auto result = run({"--config-base", "file://" QUILLMERE_SOURCE_DIR "/resources/server", "--warp",
                             "3:2:2:4", "--frames", "30", "--screenshot", shot});
    ASSERT_EQ(result.exitCode, 0) << errors();
    const auto screens = screensSent();
    ASSERT_FALSE(screens.empty());
    const std::string gender = sample[1].gender == 2 ? "女性" : "男性";
    // rfind with position 0 tests for a prefix: it can match only at the very start. For a woman
    // the name must begin with ステージ3_女性2_DATE_, and what follows is left open.
    EXPECT_EQ(screens.back().rfind("ステージ3_" + gender + "2_DATE_", 0), 0u) << screens.back();
    const engine::Image picture = engine::Image::loadFromFile(shot);
    EXPECT_EQ(picture.getWidth(), 640);
    EXPECT_EQ(picture.getHeight(), 1136);
}

TEST_F(AuthorToolsTest, EditsOfTheLocalDocumentComeInAtOnceOnTheWarpsPlayScreenAndBrokenOnesAreRefused) {
    const std::string stored = "{\"stored\": true}";
    writeFile(data_ + "data.json", stored);
    // Started directly and not through run(), since the document has to change while the program
    // is running.
    ProgramRunner program(withData({"--content", document_, "--warp", "0:1:1:2"}), errorFile());
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(waitForLog("\"text_answer_3\" repeats an earlier answer")) << errors();
    // The edit must wait for this line, or it could arrive before the play screen is up and be
    // taken in somewhere else. The name reads as volume 0, a man, stage 1, chat, question 2.
    ASSERT_TRUE(waitForLog("ステージ0_男性1_LINE_2")) << "the warp's play screen is entered";

    writeFile(document_, smallDocument("今度の土曜、焙煎所に行かない？"));
    ASSERT_TRUE(waitForLog("its stages are in play (on the play screen)")) << errors();
    // The first entry is still in the log, so only a count of 2 shows that the screen was entered
    // again.
    ASSERT_TRUE(waitForLog("ステージ0_男性1_LINE_2", 2)) << "the play screen is built again on question 2";

    std::string broken = smallDocument("壊れた編集");
    // The brace lands after a comma, where the next key is due, so the text stops being JSON at
    // that point although all that precedes it is sound.
    broken.insert(broken.find("\"data_date_2\""), "}");
    writeFile(document_, broken);
    ASSERT_TRUE(waitForLog("JSON syntax error at line 1, column")) << errors();
    ASSERT_TRUE(waitForLog("is not well formed")) << errors();
    // No --frames was given, so the program has to be stopped from here. Doing it before the last
    // checks means that neither the log nor the stored file changes under them.
    program.killAfter(0.0);
    EXPECT_EQ(readFile(data_ + "data.json"), stored) << "the stored stage file is never touched";
    // The good edit has already logged this text once, so the search starts at the refusal: the
    // broken edit must not be followed by stages coming into play. The wait above ensures that the
    // starting position exists.
    EXPECT_EQ(errors().find("its stages are in play", errors().find("is not well formed")),
              std::string::npos);
}

TEST_F(AuthorToolsTest, WithoutAWarpAnEditComesInAtTheTopScreen) {
    ProgramRunner program(withData({"--content", document_}), errorFile());
    ASSERT_TRUE(program.started());
    // Marks the moment when the top screen is up. Writing the edit earlier would not show that a
    // running top screen takes it in.
    ASSERT_TRUE(waitForLog("checkUnclaimeCount")) << "the top screen asks for its badge";
    writeFile(document_, smallDocument("書き直した問い"));
    ASSERT_TRUE(waitForLog("its stages are in play (on the top screen)")) << errors();
    program.killAfter(0.0);
    EXPECT_FALSE(fs::exists(data_ + "data.json")) << "no download, no stage file";
}

// The document swapped, while the game runs, for a link to a device without
// end and to a FIFO: each refused with a line (the game once read /dev/zero
// until it ran out of memory, and waited in open() for a FIFO's writer for
// good), the frames go on and a mended document comes in.
TEST_F(AuthorToolsTest, ADeviceOrAFifoInTheDocumentsPlaceIsRefusedAndTheGameGoesOn) {
    const std::string link = root_ + "link.json";
    const std::string fifo = root_ + "document.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The new link is made under another name and renamed over the old one. rename replaces the
    // link itself, not its target, in one step, so the game never finds the path missing.
    // create_symlink fails on an existing name, hence the removal first.
    const auto swapTo = [&link](const std::string& target) {
        fs::remove(link + ".new");
        fs::create_symlink(target, link + ".new");
        fs::rename(link + ".new", link);
    };
    swapTo(document_);
    ProgramRunner program(withData({"--content", link}), errorFile());
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(waitForLog("checkUnclaimeCount")) << "the top screen asks for its badge";

    // Each swap is followed by a wait for its own log line. Without the wait, the next swap could
    // replace the target before the game had looked at it.
    swapTo("/dev/zero");
    ASSERT_TRUE(waitForLog(link + " is a character device, not a regular file: not read")) << errors();
    swapTo(fifo);
    ASSERT_TRUE(waitForLog(link + " is a FIFO, not a regular file: not read")) << errors();
    // The file is written in full before the link points to it, so the game cannot read half of
    // it.
    writeFile(root_ + "mended.json", smallDocument("書き直した問い"));
    swapTo(root_ + "mended.json");
    ASSERT_TRUE(waitForLog("its stages are in play (on the top screen)")) << errors();
    const auto result = program.killAfter(0.0);
    // Had the program given up by itself after one of the swaps, it would have ended with an exit
    // code and no signal.
    EXPECT_NE(result.signal, 0) << "it ran until killed";
}

// The document checked and the document played are one reading of the file:
// while it flips between a good and a broken text, every start's review and
// load agree (they once read it apart, and an edit between them gave "no
// problems found" and then "no stages until it is mended").
TEST_F(AuthorToolsTest, TheReviewAndTheLoadAtTheStartReadTheSameBytes) {
    const std::string good = smallDocument();
    // Wherever the cut falls, the outermost brace is never closed, so this half cannot parse as
    // JSON.
    const std::string broken = good.substr(0, good.size() / 2);
    const std::string flipping = root_ + "flipping.json";
    writeFile(flipping, good);
    std::atomic<bool> done{false};
    // The thread uses the locals above by reference and must be joined before they go. Up to the
    // join the test uses EXPECT only: ASSERT would return at once, and destroying a thread that is
    // still joinable ends the process through std::terminate.
    std::thread flipper([&] {
        for (int turn = 0; !done; ++turn) {
            writeFile(flipping + ".new", turn % 2 == 0 ? broken : good);
            // The rename puts a complete text in place, so a reader meets the good or the broken
            // one and never a file being written.
            fs::rename(flipping + ".new", flipping);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    });
    constexpr int kStarts = 20;
    int disagreements = 0, goodStarts = 0, brokenStarts = 0;
    for (int start = 0; start < kStarts; ++start) {
        const auto result = run({"--content", flipping, "--frames", "3"});
        EXPECT_EQ(result.exitCode, 0);
        // The review at the start (before any edit is followed) says whether
        // the text it saw was JSON; the load says so when it was not.
        const std::string whole = errors();
        // Once the game follows edits, a later flip can log a syntax error of its own, which says
        // nothing about the start. The log is therefore cut at the first change; if there was
        // none, find gives npos and substr keeps it whole.
        const std::string log = whole.substr(0, whole.find(flipping + " changed"));
        const bool reviewedBroken = log.find(flipping + ": JSON syntax error") != std::string::npos;
        const bool loadedBroken =
            log.find("is not valid JSON: no stages until it is mended") != std::string::npos;
        if (reviewedBroken != loadedBroken) ++disagreements;
        (reviewedBroken ? brokenStarts : goodStarts) += 1;
    }
    // Must come before the join, as the flipping loop ends only when it sees this flag.
    done = true;
    flipper.join();
    EXPECT_EQ(disagreements, 0) << "of " << kStarts << " starts (" << goodStarts << " good, " << brokenStarts
                                << " broken)";
}

TEST_F(AuthorToolsTest, TheReadThroughOfAVolumePicturesEveryQuestionAndReactionIntoItsPage) {
    const std::string dir = root_ + "pages";
    const auto result = run({"--content", document_, "--read-through", dir, "--volume", "0"});
    ASSERT_EQ(result.exitCode, 0) << result.out << errors();
    // Three questions of the first character and two of the second make the 5.
    EXPECT_NE(result.out.find("read-through: 5 questions of 2 characters in 1 volume,"), std::string::npos)
        << result.out;
    const std::string page = readFile(dir + "/Date1.html");
    ASSERT_FALSE(page.empty());
    EXPECT_NE(readFile(dir + "/index.html").find("href=\"Date1.html\""), std::string::npos);
    EXPECT_FALSE(fs::exists(dir + "/Date2.html")) << "one volume read";

    EXPECT_NE(page.find("湊 &lt;b&gt;&amp;"), std::string::npos);
    EXPECT_NE(page.find("good answer at place 1, 2, 3, 4"), std::string::npos) << "the checker's summary";
    EXPECT_EQ(page.find("湊 <b>"), std::string::npos);
    const size_t block = page.find("id=\"s1-1-q2\"");
    const size_t finding = page.find("&quot;text_answer_3&quot; repeats an earlier answer");
    ASSERT_NE(block, std::string::npos);
    // The finding has to stand inside its own question's block, between this id and the next
    // question. If it is missing, its position is npos: this check passes, but the next one fails,
    // since npos is less than nothing.
    EXPECT_GT(finding, block);
    EXPECT_LT(finding, page.find("class=\"question\"", block));

    // Every picture the page shows is there, as the screens draw it.
    std::set<std::string> pictures;
    // The 5 added below is the length of the searched text, src and its opening quote. The set
    // keeps one entry for a picture that several answers share.
    for (size_t at = page.find("src=\""); at != std::string::npos; at = page.find("src=\"", at + 1)) {
        const size_t start = at + 5;
        pictures.insert(page.substr(start, page.find('"', start) - start));
    }
    EXPECT_GE(pictures.size(), 5u + 3u) << "five questions, three title cards and their reactions";
    for (const std::string& picture : pictures) {
        // The paths are relative to the page's folder, which is why they can be appended to dir to
        // open the files.
        EXPECT_EQ(picture.rfind("Date1/s0", 0), 0u) << picture;
        const engine::Image image = engine::Image::loadFromFile(dir + "/" + picture);
        EXPECT_EQ(image.getWidth(), 640) << picture;
        EXPECT_EQ(image.getHeight(), 1136) << picture;
    }
    for (const auto& entry : fs::directory_iterator(dir + "/Date1")) {
        EXPECT_EQ(entry.path().extension(), ".png") << "no file left half written: " << entry.path();
    }
}

} // namespace

namespace {

// The result screen shows each answer's own reply: two answers of one grade
// with different replies are two pictures, and the page gives the replies.
TEST_F(AuthorToolsTest, TheReadThroughPicturesEachAnswersReply) {
    std::string text = smallDocument();
    const std::string question = "\"text_question\": \"ラテ、口に合った？\"";
    // Puts the question back with two replies behind it, for answers 2 and 4 only, the two graded
    // normal. If the sample's wording no longer matched, find would give npos and replace would
    // throw, so the test cannot go on with an unchanged document.
    text.replace(text.find(question), question.size(),
                 question + ", \"text_reaction_2\": \"よかった <i>\", \"text_reaction_4\": \"そっか\"");
    writeFile(document_, text);
    const std::string dir = root_ + "pages";
    const auto result = run({"--content", document_, "--read-through", dir, "--volume", "0"});
    ASSERT_EQ(result.exitCode, 0) << result.out << errors();
    const std::string page = readFile(dir + "/Date1.html");
    const size_t block = page.find("id=\"s1-1-q1\"");
    ASSERT_NE(block, std::string::npos);
    const size_t end = page.find("class=\"question\"", block);
    // If this were the last question, end would be npos; the length is then larger than what is
    // left, and substr stops at the end of the page.
    const std::string question1 = page.substr(block, end - block);
    EXPECT_NE(question1.find("→ よかった &lt;i&gt;"), std::string::npos) << question1;
    EXPECT_NE(question1.find("→ そっか"), std::string::npos) << question1;
    // The picture of an answer's reaction in a question's block.
    const auto pictureOf = [](const std::string& part, int answer) {
        // The page puts the picture before its caption, so the search finds the caption first and
        // then goes back to the nearest src.
        const size_t caption = part.find("answer " + std::to_string(answer) + ":");
        const size_t at = part.rfind("src=\"", caption);
        // Takes what lies between the quotes: with src at 10 and the closing quote at 40, it
        // starts at 15 and is 40 - 10 - 5 = 25 long. Without a picture the result is empty.
        return at == std::string::npos ? std::string() : part.substr(at + 5, part.find('"', at + 5) - at - 5);
    };
    // Answers 2 and 4 are both normal: with their own replies, pictures of their own.
    EXPECT_NE(pictureOf(question1, 2), pictureOf(question1, 4));
    EXPECT_TRUE(fs::exists(dir + "/" + pictureOf(question1, 2)));
    EXPECT_TRUE(fs::exists(dir + "/" + pictureOf(question1, 4)));
    // Question 2 has no replies: its two normal answers share one picture, as before.
    const size_t block2 = page.find("id=\"s1-1-q2\"");
    ASSERT_NE(block2, std::string::npos);
    const std::string question2 = page.substr(block2, page.find("class=\"question\"", block2) - block2);
    // Two missing pictures would also compare equal, so the next check means something only after
    // this one.
    EXPECT_FALSE(pictureOf(question2, 2).empty());
    EXPECT_EQ(pictureOf(question2, 2), pictureOf(question2, 4));
    EXPECT_EQ(question2.find("→"), std::string::npos);
}

TEST_F(AuthorToolsTest, AReadThroughThatCannotWriteItsFolderSaysSoAndExitsWithOne) {
    // A plain file in the folder's place makes creating anything below it fail whatever the user's
    // rights, so the test also holds when run as root.
    const std::string notADirectory = root_ + "taken";
    writeFile(notADirectory, "a file where the folder should go");
    const auto result = run({"--content", document_, "--read-through", notADirectory});
    // Exit code 1 is for work that failed on a valid command line; the refused command lines and
    // warps above end with 2.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(
        errors().find("read-through: cannot make the folder " + notADirectory + "/Date1: nothing pictured"),
        std::string::npos)
        << errors();
    // The program must not clear the way by deleting or overwriting what it found there.
    EXPECT_EQ(readFile(notADirectory), "a file where the folder should go");
}

} // namespace
