/*
 * Drives AppInfo through simulated game starts and checks what a start leaves behind: the stage
 * file on disk, the validators beside it, the settings in memory and the set-up calls made to the
 * hosts. A test gives the local server an answer, calls download(), which pumps the main thread's
 * queue until the completion has run, and then compares. AppInfo, StageManager, FileUtils,
 * HttpClient and the queue are singletons, so their state lasts from one start or test to the next
 * unless it is reset. restart() stands between two starts of one test: the files stay, the
 * settings go.
 */
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "engine/plugins/five/FiveAd.h"
#include "game/app/AppInfo.h"
#include "game/data/StageManager.h"
#include "game/native/NativeCallbacks.h"
#include "game/util/Localize.h"
#include "support/LocalHttpsServer.h"
#include "support/LogCapture.h"
#include "support/SourceDir.h"
#include "support/TempWritableDir.h"
#include "tests/engine/plugins/five/RecordingFiveAdHost.h"
#include "tests/game/fixtures/Fixtures.h"
#include "tests/game/native/RecordingHostActivity.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;
using Timings = std::vector<std::pair<float, float>>;

namespace {

constexpr const char* kKey = "quillmere-test";
// Has to equal the path AppInfo builds from kKey below the base set in SetUp; with another key the
// request would miss the route the test registered.
constexpr const char* kPath = "/kw-json-bucket/date/quillmere-test.json";
// Holds exactly one stage, so a stage count of 1 shows that this file was read and not the bundled
// document.
constexpr const char* kOldStageFile = R"({"data_date_1": [{"stageId": 1}]})";

// A literal with its zero bytes kept.
template <size_t N>
std::string bytes(const char (&text)[N]) {
    // N counts the terminating zero, so the text is N - 1 bytes: "a\0b" has N = 4 and gives 3
    // bytes. Without the explicit length the string would end at the first zero byte, and the
    // cases about zero bytes would test something else.
    return std::string(text, N - 1);
}

std::string fixtureDocument() {
    return engine::FileUtils::getInstance().getStringFromFile(configFixturesDir() +
                                                              "kw-json-bucket/date/quillmere-test.json");
}

// The fixture's settings with stages of the first date volume named after version.
std::string versionedDocument(const std::string& version, int stages = 2) {
    std::string list;
    // Stage ids count up from 1, and the separator goes in front of an entry except the first, so
    // the list has no trailing comma and stays valid JSON.
    for (int id = 1; id <= stages; ++id) {
        list += std::string(id > 1 ? ", " : "") + "{\"stageId\": " + std::to_string(id) +
                ", \"first_open\": 1, \"name\": \"" + version + "\"}";
    }
    std::string document = fixtureDocument();
    // 17 is the length of the text searched for, "data_date_1": [] with its quotes and one space.
    // The fixture must keep that exact spelling: otherwise find gives npos and replace throws
    // std::out_of_range.
    document.replace(document.find("\"data_date_1\": []"), 17, "\"data_date_1\": [" + list + "]");
    return document;
}

// What identifies a file on disk as the one written then.
struct FileIdentity {
    // Both values are needed: a file replaced by a new one can differ in its inode, and one
    // rewritten in place differs in its modification time. The zeros stand for a file that could
    // not be examined, so two missing files compare equal.
    ino_t inode = 0;
    long long modifiedNs = 0;
    bool operator==(const FileIdentity&) const = default;
};

FileIdentity identityOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return {};
    // Joins seconds and nanoseconds into one number, 1 s and 5 ns giving 1000000005, because whole
    // seconds would not separate two writes made within one test.
    return {info.st_ino, static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec};
}

// The configuration download end to end: a real HTTPS server on loopback, a
// fresh writable directory, a recording host activity and FIVE host.
class AppInfoDownloadTest : public testing::Test {
protected:
    // Runs after the members are built, so the writable directory, the server and the recording
    // hosts already exist here. The reset of AppInfo has to come before setConfigBase, as the base
    // is one of the things a reset leaves to be set again.
    void SetUp() override {
        engine::FileUtils::getInstance().setResourceRoots({configFixturesDir()});
        Localize::reset();
        info.reset();
        engine::FiveAd::setHost(five);
        // Changes a copy of the current settings and hands it back, so the client's other settings
        // keep their values while it learns the certificate file that lets it accept the local
        // server.
        auto settings = engine::HttpClient::getInstance().getSettings();
        settings.caFile = server.caFile();
        engine::HttpClient::getInstance().setSettings(settings);
        info.setConfigBase(server.url(""));
        // Reads the switch at the moment the host is asked to set up. Looking at it after the
        // download could not tell whether it was set before or after that call.
        host.onSetupRectangle = [this] { otherIdAtSetup.push_back(NativeCallbacks::useOtherRectangleId()); };
    }

    void TearDown() override {
        engine::FiveAd::setHost(nullptr);
        // Completions queued by download() capture the fixture by pointer, so one left in the
        // queue would run on a destroyed object in a later test.
        engine::MainThreadQueue::getInstance().clear();
        info.reset();
        Localize::reset();
        engine::FileUtils::getInstance().reset();
    }

    std::string stageFilePath() const {
        return engine::FileUtils::getInstance().getWritablePath() + "data.json";
    }
    std::string stageFile() const {
        return engine::FileUtils::getInstance().getStringFromFile(stageFilePath());
    }

    // initialize, then run the main thread's queue until the completion has
    // run, and a little longer to catch a second call.
    void download(const std::string& key = kKey) {
        // Starts from zero on each call, so the final check for exactly one completion holds for a
        // test that downloads several times.
        completions = 0;
        const auto mainThread = std::this_thread::get_id();
        info.initialize(key, [this, mainThread] {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            ++completions;
        });
        // Checked before the queue is drained for the first time: the key must be in place as soon
        // as initialize returns, not when the answer arrives.
        EXPECT_EQ(info.appKey, key);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The queue has to be drained here, on the test's own thread, for the completion to run.
        // After 20 seconds the loop gives up, and the count of 0 then fails the check at the end
        // instead of hanging the test.
        while (completions == 0 && std::chrono::steady_clock::now() < deadline) {
            engine::MainThreadQueue::getInstance().drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Five more rounds of about 2 ms give a wrongly repeated completion time to be queued and
        // counted.
        for (int i = 0; i < 5; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            engine::MainThreadQueue::getInstance().drain();
        }
        EXPECT_EQ(completions, 1);
    }

    // Sits next to the stage file, as data.json.validators, and describes that file: the tests
    // expect the two to change together or not at all.
    std::string validatorsPath() const { return stageFilePath() + ".validators"; }
    bool hasValidators() const { return engine::FileUtils::getInstance().isFileExist(validatorsPath()); }
    // A new start: the settings of the last one gone, nothing else.
    void restart() {
        // StageManager is left alone, so stages loaded by an earlier start remain visible. A test
        // that must show they were read again has to reset it itself.
        info.reset();
        info.setConfigBase(server.url(""));
        calls.clear();
    }
    static std::string firstStageName() {
        // Switches the shared StageManager to the first date volume as a side effect.
        // versionedDocument gives all its stages the same name, so one stage is enough to tell
        // which version is loaded.
        auto& stages = StageManager::getInstance();
        stages.changeGameType(StageManager::kDate1);
        return stages.getStageData(1).name;
    }

    // These are the values after a reset, so a failed download passes only if it changed none of
    // them. Call it after a restart or reset, or settings from an earlier download would fail it.
    void expectDefaults() const {
        EXPECT_EQ(info.shareLink, "");
        EXPECT_EQ(info.trapCount, 0);
        EXPECT_EQ(info.reviewCount, 0);
        EXPECT_EQ(info.interstitialCount, 0);
        EXPECT_EQ(info.cpeStageId, 0);
        EXPECT_FALSE(info.trapOn);
        EXPECT_FALSE(info.useRakuten);
        EXPECT_FALSE(info.useOtherRectangleId);
        EXPECT_THAT(info.rectangleAdIds, IsEmpty());
        EXPECT_THAT(info.trapRectangleAdIds, IsEmpty());
        EXPECT_THAT(info.trapTimings, IsEmpty());
    }

    TempWritableDir writable;
    LocalHttpsServer server;
    AppInfo& info = AppInfo::getInstance();
    // Declared before host and five because both are built with a reference to it. Members are
    // destroyed in reverse order, so the list also outlives the two that write to it. Sharing one
    // list is what makes the order of calls across both hosts visible.
    std::vector<std::string> calls;
    RecordingHostActivity host{calls};
    std::shared_ptr<RecordingFiveAdHost> five = std::make_shared<RecordingFiveAdHost>(calls);
    std::vector<bool> otherIdAtSetup;
    int completions = 0;
};

TEST_F(AppInfoDownloadTest, AGoodDocumentIsStoredAndConfiguresTheRun) {
    const std::string document = fixtureDocument();
    ASSERT_FALSE(document.empty());
    server.route(kPath, 200, document);

    download();

    EXPECT_EQ(server.requestCount(kPath), 1);
    // The file must hold the answer byte for byte, not a rewritten form of the parsed JSON.
    EXPECT_EQ(stageFile(), document);
    EXPECT_EQ(info.shareLink, "https://quillmere.example.jp/app");
    EXPECT_EQ(info.trapCount, 5);
    EXPECT_EQ(info.reviewCount, 4);
    EXPECT_EQ(info.interstitialCount, 3);
    EXPECT_EQ(info.cpeStageId, 7);
    EXPECT_TRUE(info.trapOn);
    EXPECT_TRUE(info.useOtherRectangleId);
    EXPECT_FALSE(info.useRakuten) << "only the integer 1 turns a switch on";
    // The entries are network codes repeated by weight, 0 for AdMob, 1 for FIVE and 2 for the
    // third weight, so this list means weights of 3, 1 and 0.
    EXPECT_THAT(info.rectangleAdIds, ElementsAre(0, 0, 0, 1));
    EXPECT_THAT(info.trapRectangleAdIds, ElementsAre(1, 1, 2));
    EXPECT_EQ(info.trapTimings, (Timings{{10.0f, 2.5f}, {5.5f, 1.0f}}));
    // The FIVE SDK and then the host set up again, with the new switch already visible.
    EXPECT_THAT(calls, ElementsAre("five initialize five-app-42 formats 7 live", "five enableLoading on",
                                   "setupRectangle(6)"));
    EXPECT_THAT(otherIdAtSetup, ElementsAre(true));
}

TEST_F(AppInfoDownloadTest, TheDocumentComesCompressedOnceAndAfterThatOnlyWhenItChanged) {
    // 300 similar stages make about 15 kB of repetitive text, which compresses far below the
    // quarter checked further down; the default two stages would leave little to measure.
    const std::string document = versionedDocument("first", 300);
    const std::string date = LocalHttpsServer::httpDate(1700000000);
    server.document(kPath, {document, "\"v1\"", date});

    download();
    EXPECT_EQ(stageFile(), document);
    EXPECT_EQ(server.lastStatus(kPath), 200);
    EXPECT_EQ(server.lastRequestHeader(kPath, "If-None-Match"), "") << "nothing stored yet to compare with";
    EXPECT_LT(server.bytesSent(kPath), document.size() / 4) << "gzipped";
    EXPECT_TRUE(hasValidators());
    const FileIdentity stored = identityOf(stageFilePath());
    const std::vector<std::string> firstCalls = calls;

    // Unchanged: a short answer, the stored file kept as it is and read as a download is.
    restart();
    // Forgets the stages of the first start, so the name found at the end of this part can come
    // only from reading the stored file again.
    StageManager::getInstance().reset();
    // bytesSent is a running total for the path, so the size of the second answer is the
    // difference. A limit of 1024 bytes leaves no room for the document.
    const size_t before = server.bytesSent(kPath);
    download();
    EXPECT_EQ(server.lastStatus(kPath), 304);
    EXPECT_EQ(server.lastRequestHeader(kPath, "If-None-Match"), "\"v1\"");
    EXPECT_EQ(server.lastRequestHeader(kPath, "If-Modified-Since"), date);
    EXPECT_LE(server.bytesSent(kPath) - before, 1024u);
    // Equal content would not reveal a rewrite with the same bytes; the inode and the modification
    // time do.
    EXPECT_EQ(identityOf(stageFilePath()), stored) << "not written again";
    EXPECT_EQ(stageFile(), document);
    EXPECT_EQ(info.trapCount, 5);
    EXPECT_EQ(info.shareLink, "https://quillmere.example.jp/app");
    EXPECT_EQ(info.trapTimings, (Timings{{10.0f, 2.5f}, {5.5f, 1.0f}}));
    EXPECT_EQ(calls, firstCalls) << "the rectangles are set up as after a download";
    EXPECT_EQ(firstStageName(), "first");

    // Changed: in full again, with its new validators.
    const std::string second = versionedDocument("second", 3);
    server.document(kPath, {second, "\"v2\"", LocalHttpsServer::httpDate(1700000100)});
    restart();
    download();
    EXPECT_EQ(server.lastStatus(kPath), 200);
    // The request still carries the old tag, since the new one arrives with this answer. The start
    // after it sends "v2" and gets 304, which shows that the new validators replaced the old.
    EXPECT_EQ(server.lastRequestHeader(kPath, "If-None-Match"), "\"v1\"");
    EXPECT_EQ(stageFile(), second);
    EXPECT_EQ(firstStageName(), "second");
    restart();
    download();
    EXPECT_EQ(server.lastRequestHeader(kPath, "If-None-Match"), "\"v2\"");
    EXPECT_EQ(server.lastStatus(kPath), 304);
}

TEST_F(AppInfoDownloadTest, AServerThatIgnoresTheValidatorsSendsTheDocumentEveryTime) {
    const std::string document = versionedDocument("kept");
    server.document(kPath, {document, "\"v1\"", LocalHttpsServer::httpDate(1700000000), true, false});
    // The first start has nothing to compare with. The second sends the tag kept from the first,
    // is still answered 200, and must treat that as an ordinary download. The header checked after
    // the loop is the second start's.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        restart();
        download();
        EXPECT_EQ(server.lastStatus(kPath), 200);
        EXPECT_EQ(stageFile(), document);
        EXPECT_EQ(info.trapCount, 5);
    }
    EXPECT_EQ(server.lastRequestHeader(kPath, "If-None-Match"), "\"v1\"") << "asked, and answered in full";
}

TEST_F(AppInfoDownloadTest, NotModifiedWithoutTheStoredFileOrForAnotherFileIsAFailedDownload) {
    const std::string document = versionedDocument("first");
    server.document(kPath, {document, "\"v1\"", LocalHttpsServer::httpDate(1700000000)});
    download();
    ASSERT_TRUE(hasValidators());

    // The stored file changed since (same size): the server's 304 is about another file.
    std::string changed = document;
    // One letter changes and the length does not, so a comparison of sizes alone would miss it.
    // The match is no later than the first_open key, which comes before the stage's name, and the
    // text stays valid JSON.
    changed[changed.find("first")] = 'F';
    ASSERT_TRUE(engine::FileUtils::getInstance().writeStringToFile(changed, stageFilePath()));
    restart();
    {
        const LogCapture log;
        download();
        EXPECT_EQ(log.countContaining("validators of another stage file"), 1);
    }
    // The server still knows its document as "v1" and so answers 304. The mismatch is found on
    // this side, by comparing the stored file with what the validators say about it.
    EXPECT_EQ(server.lastStatus(kPath), 304);
    EXPECT_EQ(stageFile(), changed) << "the stored file stays";
    expectDefaults();
    EXPECT_THAT(calls, IsEmpty());
    EXPECT_FALSE(hasValidators()) << "so that the next start asks in full";
    restart();
    download();
    EXPECT_EQ(server.lastStatus(kPath), 200);
    EXPECT_EQ(stageFile(), document);

    // A server that answers 304 to a request that compared nothing.
    ASSERT_TRUE(engine::FileUtils::getInstance().removeFile(stageFilePath()));
    // From here the path answers 304 whatever the request holds. With the stage file removed there
    // is nothing such an answer could refer to, so no file may appear and no setting may change.
    server.route(kPath, 304, "");
    restart();
    download();
    EXPECT_EQ(server.lastRequestHeader(kPath, "If-None-Match"), "") << "no stored file to compare with";
    EXPECT_FALSE(engine::FileUtils::getInstance().isFileExist(stageFilePath()));
    expectDefaults();
    EXPECT_THAT(calls, IsEmpty());
}

TEST_F(AppInfoDownloadTest, ValidatorsThatCannotBeReadOrSentAreNotSent) {
    const std::string document = versionedDocument("first");
    server.document(kPath, {document, "\"v1\"", LocalHttpsServer::httpDate(1700000000)});
    download();
    // The stage file is in place throughout, so the validators alone decide whether a tag is sent.
    // Two cases give the document's true size, which rules out a wrong size as the reason. In the
    // last, the JSON escapes decode to a real line break inside the tag: the file itself reads
    // well, so nothing is logged, but the tag is held back.
    const struct {
        const char* name;
        std::string text;
        bool logged;
    } cases[] = {
        {"not JSON", "{\"etag\": ", true},
        {"no checksum", "{\"etag\": \"\\\"v1\\\"\", \"size\": " + std::to_string(document.size()) + "}",
         true},
        {"a tag that would end the header",
         "{\"etag\": \"\\\"v1\\\"\\r\\nX: 1\", \"size\": " + std::to_string(document.size()) +
             ", \"checksum\": \"00000000000000ff\"}",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew in each round, because the full download of the round before stores good
        // validators again.
        ASSERT_TRUE(engine::FileUtils::getInstance().writeStringToFile(c.text, validatorsPath()));
        restart();
        const LogCapture log;
        download();
        EXPECT_EQ(server.lastRequestHeader(kPath, "If-None-Match"), "");
        EXPECT_EQ(server.lastStatus(kPath), 200);
        EXPECT_EQ(log.countContaining("is not a validators file"), c.logged ? 1 : 0);
        EXPECT_EQ(info.trapCount, 5);
    }
}

TEST_F(AppInfoDownloadTest, TheBundledSampleServesOfflineFromAFileBase) {
    const std::string sample = engine::FileUtils::getInstance().getStringFromFile(
        sourcePath("resources/server/kw-json-bucket/date/quillmere_sample.json"));
    ASSERT_FALSE(sample.empty());
    // Replaces the server's base, so the document is read from the source tree through the same
    // path layout. The checks ask only for filled values, which leaves the sample free to change
    // its numbers.
    info.setConfigBase("file://" + sourcePath("resources/server"));

    download("quillmere_sample");

    EXPECT_EQ(stageFile(), sample);
    EXPECT_FALSE(info.shareLink.empty());
    EXPECT_FALSE(info.rectangleAdIds.empty());
    EXPECT_FALSE(info.trapRectangleAdIds.empty());
    EXPECT_FALSE(info.trapTimings.empty());
}

TEST_F(AppInfoDownloadTest, AFailedOrInvalidAnswerKeepsTheStoredFileAndTheDefaults) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        bool parseError;
        const char* why; // part of the line that says why
    };
    // The 404 and 500 bodies are well-formed, so the status alone must reject them. The zero-byte
    // bodies would look shorter to code that stops at the first zero: {"status_a": {"trap_on": 1}}
    // followed by a zero and a brace would then pass as complete.
    const Case cases[] = {
        {"cut short", 200, R"({"status_a": {"trap_on": 1)", true, "parse error!!"},
        {"text after the value", 200, R"({"status_a": {"trap_on": 1}} x)", true, "parse error!!"},
        {"a zero byte after the value", 200, bytes("{\"status_a\": {\"trap_on\": 1}}\0{"), true,
         "parse error!!"},
        {"a zero byte inside a string", 200, bytes("{\"status_a\": {\"share_link\": \"a\0b\"}}"), true,
         "parse error!!"},
        {"empty", 200, "", true, "parse error!!"},
        {"not found", 404, R"({"status_a": {"trap_on": 1}})", false, "request failed"},
        {"server error", 500, R"({"status_a": {"trap_on": 1}})", false, "request failed"},
        // Valid JSON, but no configuration and no stages: a failed download too.
        {"an array", 200, "[1, 2]", false, "not an object"},
        {"an empty array", 200, " [] ", false, "not an object"},
        {"null", 200, "null", false, "not an object"},
        {"a string", 200, R"("{\"status_a\": {}}")", false, "not an object"},
        {"a number", 200, "42", false, "not an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        info.reset();
        info.setConfigBase(server.url(""));
        calls.clear();
        const LogCapture log;
        // Put back before each case, so the check afterwards speaks for this answer and not for an
        // earlier one.
        ASSERT_TRUE(engine::FileUtils::getInstance().writeStringToFile(kOldStageFile, stageFilePath()));
        server.route(kPath, c.status, c.body);

        download();

        EXPECT_EQ(stageFile(), kOldStageFile);
        expectDefaults();
        EXPECT_THAT(calls, IsEmpty()) << "no set-up without a configuration";
        // Compared in both directions: a refused status or a value of the wrong kind must not be
        // reported as a parse error either.
        EXPECT_EQ(log.countMessage("parse error!!") > 0, c.parseError);
        EXPECT_TRUE(log.contains(c.why)) << "no line says " << c.why;
    }
}

// A server in trouble may answer 200 with an object of its own ("error":
// "maintenance"): JSON, an object, but none of the six stage lists. That is
// no stage file: a failed download, the stored file and its validators kept.
TEST_F(AppInfoDownloadTest, AnObjectWithoutAnyStageListIsAFailedDownload) {
    const std::string document = versionedDocument("kept");
    const std::string date = LocalHttpsServer::httpDate(1700000000);
    server.document(kPath, {document, "\"v1\"", date});
    download();
    ASSERT_EQ(stageFile(), document);
    ASSERT_TRUE(hasValidators());
    const std::string validators = engine::FileUtils::getInstance().getStringFromFile(validatorsPath());
    const FileIdentity stored = identityOf(stageFilePath());

    // A list counts only under its exact name and only as an array: data_date_1 holding an object,
    // data_friend_3 holding null and Data_date_1 with a capital all fail to count.
    const struct {
        const char* name;
        std::string body;
    } cases[] = {
        {"the server's own error", R"({"error":"maintenance"})"},
        {"an empty object", "{}"},
        {"settings and no stages", R"({"status_a": {"trap_count": 3, "trap_on": 1}, "trap_a": []})"},
        {"a list's name with another value", R"({"data_date_1": {"stageId": 1}, "data_friend_3": null})"},
        {"names that are no volume's", R"({"data_date_4": [], "data_date": [], "Data_date_1": []})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The refused answer brings a tag of its own, "m1". If that were stored beside the old
        // file, a later 304 for "m1" would vouch for a document the game never kept.
        server.document(kPath, {c.body, "\"m1\"", LocalHttpsServer::httpDate(1700000100)});
        restart();
        const LogCapture log;

        download();

        EXPECT_EQ(server.lastStatus(kPath), 200);
        EXPECT_EQ(stageFile(), document) << "the stored stage file stays";
        EXPECT_EQ(identityOf(stageFilePath()), stored) << "not written";
        EXPECT_EQ(engine::FileUtils::getInstance().getStringFromFile(validatorsPath()), validators)
            << "its validators stay with it";
        expectDefaults();
        EXPECT_THAT(calls, IsEmpty()) << "no set-up without a configuration";
        EXPECT_EQ(log.countContaining("holds none of the six stage lists"), 1);
        EXPECT_EQ(firstStageName(), "kept");
    }

    // The next start still asks with the stored file's validators.
    server.document(kPath, {document, "\"v1\"", date});
    restart();
    download();
    EXPECT_EQ(server.lastRequestHeader(kPath, "If-None-Match"), "\"v1\"");
    EXPECT_EQ(server.lastStatus(kPath), 304);
    EXPECT_EQ(info.trapCount, 5);
}

// Only a start that has no stage file and gets none takes the stages the
// game ships; its settings stay the defaults, and nothing is written.
TEST_F(AppInfoDownloadTest, AFailedFirstDownloadTakesTheBundledStagesForTheRun) {
    // The second root makes the shipped document reachable; the other tests run with the fixtures
    // alone.
    engine::FileUtils::getInstance().setResourceRoots({configFixturesDir(), sourceDir() + "/resources/"});
    auto& stages = StageManager::getInstance();
    rapidjson::Document shipped;
    shipped.Parse(engine::FileUtils::getInstance().getStringFromFile(AppInfo::kBundledDocument).c_str());
    ASSERT_TRUE(shipped.IsObject() && shipped["data_date_1"].IsArray());
    // Counted from the shipped document itself, so adding or removing stages there does not break
    // the test.
    const auto shippedStages = static_cast<int>(shipped["data_date_1"].Size());
    const struct {
        const char* name;
        bool stored;
        int status;
        const char* body;
    } cases[] = {
        {"no answer, nothing stored", false, 503, ""},
        {"not JSON, nothing stored", false, 200, "<html>"},
        {"no answer, a stored file", true, 503, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Bundled stages from the round before would otherwise remain loaded and hide what this
        // round does.
        stages.reset();
        info.reset();
        info.setConfigBase(server.url(""));
        // Does not fail when the file is missing, which is the normal state in the first round.
        std::filesystem::remove(stageFilePath());
        if (c.stored) {
            ASSERT_TRUE(engine::FileUtils::getInstance().writeStringToFile(kOldStageFile, stageFilePath()));
        }
        server.route(kPath, c.status, c.body);
        const LogCapture log;

        download();

        EXPECT_EQ(stages.isUsingBundledStages(), !c.stored);
        EXPECT_EQ(stages.getAllStageCount(StageManager::kDate1), c.stored ? 1 : shippedStages);
        EXPECT_EQ(std::filesystem::exists(stageFilePath()), c.stored);
        expectDefaults();
        EXPECT_EQ(log.countContaining("come from the bundled document"), c.stored ? 0 : 1);
    }
    // Leaves no bundled stages in the shared manager for the tests that follow.
    stages.reset();
}

TEST_F(AppInfoDownloadTest, AnUnreachableEndpointStillCompletes) {
    // Points into the test's own fresh directory at a folder nobody creates, so the read fails
    // without any network. That the completion still runs exactly once is checked inside
    // download().
    info.setConfigBase("file://" + engine::FileUtils::getInstance().getWritablePath() + "missing");
    download();
    EXPECT_FALSE(engine::FileUtils::getInstance().isFileExist(stageFilePath()));
    expectDefaults();
}

TEST_F(AppInfoDownloadTest, MissingKeysAndOtherTypesReadAsAbsent) {
    struct Case {
        const char* name;
        std::string body;
        std::string shareLink;
        int trapCount;
        bool trapOn, useRakuten;
        AdNetworkList ids;
        Timings timings;
    };
    // A setting of the wrong type reads as absent without spoiling its neighbours: "3", true, 1.5
    // and -1 are ignored while the integers 1 and 2 count. In trap_a an entry that is no object is
    // skipped, and an object gives a pair with 0 for what is absent, so {"appear": 2} becomes {0,
    // 2}. 4294967297 is 2^32 + 1 and would read as 1 if cut to 32 bits; 0 is expected.
    const Case cases[] = {
        {"no settings", R"({"data_date_1": []})", "", 0, false, false, {}, {}},
        {"values of other types",
         R"({"status_a": {"share_link": 5, "trap_count": "3", "trap_on": true, "use_rakuten": 1,
             "admob_ratio": 1.5, "five_ratio": 2, "adg_ratio": -1},
             "trap_a": [1, {"appear": 2}, {"avarage": 1.5, "appear": "x"}]})",
         "",
         0,
         false,
         true,
         {1, 1},
         {{0.0f, 2.0f}, {1.5f, 0.0f}}},
        {"integers beyond 32 bits",
         R"({"status_a": {"trap_count": 4294967297, "five_ratio": 1}})",
         "",
         0,
         false,
         false,
         {1},
         {}},
        {"weights far larger than a list could be written out",
         R"({"status_a": {"admob_ratio": 2000000000, "adg_ratio": 1}})",
         "",
         0,
         false,
         false,
         AdNetworkList::fromWeights(2000000000, 0, 1),
         {}},
        {"the largest weights",
         R"({"status_a": {"admob_ratio": 4294967295, "five_ratio": 4294967295, "adg_ratio": 4294967295}})",
         "",
         0,
         false,
         false,
         AdNetworkList::fromWeights(4294967295u, 4294967295u, 4294967295u),
         {}},
        {"a weight beyond 32 bits",
         R"({"status_a": {"admob_ratio": 4294967296, "five_ratio": 2}})",
         "",
         0,
         false,
         false,
         {1, 1},
         {}},
        {"trap table that is not an array",
         R"({"status_a": {"trap_count": 2}, "trap_a": {"avarage": 1}})",
         "",
         2,
         false,
         false,
         {},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        info.reset();
        info.setConfigBase(server.url(""));
        calls.clear();
        // A stage list makes it a stage file; the settings around it are what is read here.
        const std::string body = c.body.find("data_date_1") == std::string::npos
                                     ? R"({"data_date_1": [], )" + c.body.substr(1)
                                     : c.body;
        // For a case without data_date_1, body is the case's text with its opening brace replaced,
        // so {"status_a": ...} became {"data_date_1": [], "status_a": ...}. The case must be an
        // object with at least one member, or a trailing comma would make it invalid.
        server.route(kPath, 200, body);

        download();

        EXPECT_EQ(stageFile(), body) << "valid JSON is stored as it came";
        EXPECT_EQ(info.shareLink, c.shareLink);
        EXPECT_EQ(info.trapCount, c.trapCount);
        EXPECT_EQ(info.trapOn, c.trapOn);
        EXPECT_EQ(info.useRakuten, c.useRakuten);
        EXPECT_EQ(info.rectangleAdIds, c.ids);
        EXPECT_THAT(info.trapRectangleAdIds, IsEmpty());
        EXPECT_EQ(info.trapTimings, c.timings);
        // The set-up follows even when the document holds no settings at all, because the download
        // itself succeeded.
        EXPECT_THAT(calls, testing::Contains("setupRectangle(6)"));
    }
}

} // namespace
