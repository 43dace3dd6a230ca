// The program as a player runs it, against a real HTTPS server on this
// machine: the first start downloads the configuration and plays, a later
// start without the server keeps everything, and a server that fails in any
// way still lets the game reach its top screen with the stored document.
#include "support/FileSizeLimit.h"
#include "support/GameFiles.h"
#include "support/LocalHttpsServer.h"
#include "support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <sstream>

using namespace game_files;

namespace {

namespace fs = std::filesystem;

constexpr const char* kDocumentPath = "/kw-json-bucket/date/quillmere_sample.json";
constexpr double kRunLimitSeconds = 240.0;

class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = makeTempDir("e2e");
        data_ = root_ + "data/";
        fs::create_directories(data_);
    }
    void TearDown() override {
        if (!HasFailure())
            fs::remove_all(root_);
        else
            std::fprintf(stderr, "kept %s for a look\n", root_.c_str());
    }

    ProgramRunner::Result play(const std::vector<std::string>& extra, const LocalHttpsServer* server,
                               const std::string& base = "") {
        std::vector<std::string> arguments = {"--headless", "--data-dir", data_, "--http-timeout", "2"};
        arguments.push_back("--config-base");
        arguments.push_back(server ? server->url("") : base);
        if (server) {
            arguments.push_back("--ca-file");
            arguments.push_back(server->caFile());
        }
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return ProgramRunner::run(arguments, root_ + "stderr.txt", kRunLimitSeconds);
    }

    std::string root_;
    std::string data_;
};

// "e/n" written by a screen for e hearts of n.
std::string hearts(int earned, int offered) { return std::to_string(earned) + "/" + std::to_string(offered); }

int stageCount(const std::string& document) {
    int count = 0;
    for (int volume = 0; volume < 6; ++volume) count += static_cast<int>(stagesOf(document, volume).size());
    return count;
}

// The sample with a retention count of 1, so that one heart sends it.
std::string servedDocument() {
    std::string document = sampleDocument();
    const std::string key = "\"cpe_stage_id\": ";
    const size_t at = document.find(key);
    if (at == std::string::npos) return document;
    const size_t end = document.find_first_of(",}", at);
    return document.replace(at + key.size(), end - at - key.size(), "1");
}

TEST_F(EndToEndTest, FirstStartDownloadsAndPlaysThenAStartWithoutTheServerKeepsEverything) {
    const std::string document = servedDocument();
    ASSERT_NE(document, sampleDocument()) << "the sample has no cpe_stage_id to change";
    LocalHttpsServer server;
    server.route(kDocumentPath, 200, document);

    const auto first = play({"--autoplay", "2", "--seed", "7", "--screenshots", root_ + "shots"}, &server);
    ASSERT_EQ(first.exitCode, 0) << first.out << readFile(root_ + "stderr.txt");
    EXPECT_EQ(server.requestCount(kDocumentPath), 1);
    EXPECT_EQ(readFile(data_ + "data.json"), document);

    // A phone chat and then the date of one character.
    const auto played = playedIn(first.out);
    ASSERT_EQ(played.size(), 2u) << first.out;
    const int volume = played[0].volume;
    const int stage = played[0].stage;
    EXPECT_EQ(played[0].situation, 1);
    EXPECT_EQ(played[1].volume, volume);
    EXPECT_EQ(played[1].stage, stage);
    EXPECT_EQ(played[1].situation, 2);
    const int earned = (played[0].score >= 70 ? 1 : 0) + (played[1].score >= 70 ? 1 : 0);

    const auto stages = stagesOf(document, volume);
    const int total = stageCount(document);
    {
        StoredProgress progress(data_);
        EXPECT_FALSE(progress.storeWasCorrupt());
        EXPECT_EQ(progress.score(volume, stage, 1), played[0].score);
        EXPECT_EQ(progress.score(volume, stage, 2), played[1].score);
        // The first finished date opens the next closed character of the same gender.
        int gender = 0;
        for (const auto& each : stages) gender = each.id == stage ? each.gender : gender;
        int opened = -1;
        for (const auto& each : stages) {
            if (opened < 0 && each.id > stage && each.gender == gender && !each.firstOpen) opened = each.id;
        }
        for (const auto& each : stages) {
            SCOPED_TRACE(each.id);
            EXPECT_EQ(progress.isOpen(volume, each.id),
                      each.firstOpen || each.id == stage || each.id == opened);
        }
    }

    // The hearts as the top and stage select screens showed them at the end.
    const std::string top = lastLineStartingWith(first.out, "screen top ");
    std::string expectedTop = "screen top hearts " + hearts(earned, 2 * total) + " volumes";
    for (int each = 0; each < 6; ++each) {
        const int offered = 2 * static_cast<int>(stagesOf(document, each).size());
        expectedTop += " " + hearts(each == volume ? earned : 0, offered);
    }
    EXPECT_EQ(top, expectedTop);
    EXPECT_EQ(lastLineStartingWith(first.out, "screen stage_select "),
              "screen stage_select volume " + std::to_string(volume) + " hearts " +
                  hearts(earned, 2 * static_cast<int>(stages.size())));

    // What the host was asked.
    const auto events = hostEvents(data_);
    int questions = 0;
    for (const auto& each : stages) questions += each.id == stage ? each.questions[1] + each.questions[2] : 0;
    std::multiset<std::string> screens;
    std::multiset<std::string> shownPlaces;
    int retention = 0, portal = 0, interstitials = 0;
    std::set<std::string> rectanglesUp;
    int fivePanels = 0;
    for (const auto& event : events) {
        if (event.name == "sendScreen") {
            screens.insert(event.text);
            // No screen's rectangle outlives it onto a play screen.
            if (event.text.rfind("ステージ", 0) == 0 && event.text.find("_") != std::string::npos) {
                EXPECT_TRUE(rectanglesUp.empty() && fivePanels == 0)
                    << "a rectangle covers the play screen " << event.text;
            }
        }
        if (event.name == "showRectangle") {
            rectanglesUp.insert(event.place);
            shownPlaces.insert(event.place);
        }
        if (event.name == "hideRectangle") rectanglesUp.erase(event.place);
        if (event.name == "fiveAdd") ++fivePanels;
        if (event.name == "fiveRemove") fivePanels = std::max(0, fivePanels - 1);
        if (event.name == "sendRetention") {
            ++retention;
            EXPECT_EQ(event.text, "clear1");
        }
        if (event.name == "sendRakutenEvent") {
            ++portal;
            EXPECT_EQ(event.text, localizedString("rakuten_action_code_android"));
        }
        if (event.name == "showInterstitial") ++interstitials;
    }
    EXPECT_EQ(screens.count("ステージセレクト" + std::to_string(volume)), 3u)
        << "entered, and back after each play";
    size_t playScreens = 0;
    for (const auto& name : screens)
        playScreens += name.find("_LINE_") != std::string::npos || name.find("_DATE_") != std::string::npos;
    EXPECT_EQ(playScreens, static_cast<size_t>(questions));
    EXPECT_EQ(retention, earned > 0 ? 1 : 0);
    EXPECT_EQ(portal, 2);
    // Rectangles by place: the trap layer, result, next and finish screens.
    const std::set<std::string> places(shownPlaces.begin(), shownPlaces.end());
    for (const auto& place : places)
        EXPECT_TRUE(place == "1" || place == "2" || place == "3" || place == "4") << place;
    // The finish screen's: at its pop-in, and again back from the answers.
    EXPECT_LE(shownPlaces.count("4"), 4u);
    // Interstitials come at most once per four counted screens (the sample's
    // "interstitial_count"), the result screens and the two situation ends.
    EXPECT_LE(interstitials, (questions + 2) / 4);
    EXPECT_GE(interstitials, 1);

    // The finish screen's capture for sharing, and a picture of every screen.
    const std::string capture = readFile(data_ + "screenshot.png");
    ASSERT_GT(capture.size(), 24u);
    EXPECT_EQ(capture.substr(1, 3), "PNG");
    std::set<std::string> pictured;
    for (const auto& entry : fs::directory_iterator(root_ + "shots")) {
        const std::string name = entry.path().stem().string();
        pictured.insert(name.substr(name.find('_') + 1));
    }
    pictured.erase("splash"); // pictured only when the download outlasts the first frames
    EXPECT_EQ(pictured,
              (std::set<std::string>{"top", "stage_select", "play", "result", "next", "finish", "review"}));

    // The server is gone: the stored document and progress carry on.
    server.stop();
    const auto second = play({"--autoplay", "1", "--seed", "8"}, nullptr, "https://127.0.0.1:1");
    ASSERT_EQ(second.exitCode, 0) << second.out << readFile(root_ + "stderr.txt");
    EXPECT_EQ(readFile(data_ + "data.json"), document);
    EXPECT_EQ(second.out.substr(0, second.out.find('\n')), top) << "the top screen counts the same hearts";
    const auto replayed = playedIn(second.out);
    ASSERT_EQ(replayed.size(), 1u);
    StoredProgress progress(data_);
    EXPECT_GE(progress.score(volume, stage, 1), played[0].score);
    EXPECT_GE(progress.score(volume, stage, 2), played[1].score);
    EXPECT_GE(progress.score(replayed[0].volume, replayed[0].stage, replayed[0].situation),
              replayed[0].score);
}

// Quitting at any frame, also while a FIVE rectangle is up, ends the program
// by itself: the slot the game keeps is let go before the host that drew it.
TEST_F(EndToEndTest, QuittingWhileARectangleIsUpEndsCleanly) {
    const std::string base = root_ + "five/";
    fs::create_directories(base + "kw-json-bucket/date");
    writeFile(base + "kw-json-bucket/date/quillmere_sample.json",
              withSettings(sampleDocument(), {{"admob_ratio", 0},
                                              {"five_ratio", 1},
                                              {"adg_ratio", 0},
                                              {"trap_admob_ratio", 0},
                                              {"trap_five_ratio", 1},
                                              {"trap_adg_ratio", 0}}));
    int quitWithAPanelUp = 0;
    for (int frames = 300; frames <= 1000; frames += 50) {
        SCOPED_TRACE("frames " + std::to_string(frames));
        const std::string data = root_ + "data-" + std::to_string(frames) + "/";
        fs::create_directories(data);
        const auto run = ProgramRunner::run({"--headless", "--frames", std::to_string(frames), "--data-dir",
                                             data, "--config-base", "file://" + base, "--autoplay", "1"},
                                            root_ + "stderr.txt", kRunLimitSeconds);
        EXPECT_EQ(run.signal, 0) << readFile(root_ + "stderr.txt");
        EXPECT_NE(run.exitCode, -1);
        const auto events = hostEvents(data);
        int up = 0;
        for (const auto& event : events)
            up += event.name == "fiveAdd" ? 1 : event.name == "fiveRemove" ? -1 : 0;
        EXPECT_EQ(up, 0) << "a FIVE panel was left up";
        // The panel taken away at the very end: the run quit while it was up.
        quitWithAPanelUp += !events.empty() && events.back().name == "fiveRemove";
    }
    EXPECT_GT(quitWithAPanelUp, 0) << "no run quit while a FIVE rectangle was up";
}

// Progress that only the store's memory holds is no success: the run fails.
TEST_F(EndToEndTest, AnAutoplayWhoseProgressCannotReachTheDiskFails) {
    const std::string base = "file://" QUILLMERE_SOURCE_DIR "/resources/server";
    const struct {
        const char* name;
        bool directoryForTheStore;
        rlim_t fileSizeLimit; // 0: none
    } cases[] = {
        {"a directory where the store should be", true, 0},
        {"a disk that takes nothing more", false, 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string data = root_ + c.name + "/";
        fs::create_directories(data);
        if (c.directoryForTheStore) fs::create_directories(data + "settings.sqlite");
        // The stage file and the store as a first start left them.
        const auto first =
            ProgramRunner::run({"--headless", "--data-dir", data, "--config-base", base, "--autoplay", "0"},
                               root_ + "stderr.txt", kRunLimitSeconds);
        ASSERT_EQ(first.exitCode, c.directoryForTheStore ? 1 : 0) << first.out;
        ProgramRunner::Result run;
        {
            std::optional<FileSizeLimit> full;
            if (c.fileSizeLimit > 0) full.emplace(c.fileSizeLimit);
            run = ProgramRunner::run(
                {"--headless", "--data-dir", data, "--config-base", base, "--autoplay", "2"},
                root_ + "stderr.txt", kRunLimitSeconds);
        }
        EXPECT_EQ(run.exitCode, 1) << run.out;
        EXPECT_NE(run.out.find("in memory only"), std::string::npos) << run.out;
        EXPECT_NE(lastLineStartingWith(run.out, "autoplay: ").find("FAILED"), std::string::npos) << run.out;
    }
}

// Every way the download can fail leaves the stored document in use.
TEST_F(EndToEndTest, AFailedDownloadKeepsTheStoredDocumentAndReachesTheTopScreen) {
    const std::string stored = sampleDocument();
    const int offered = 2 * stageCount(stored);
    struct Case {
        const char* name;
        int status;
        std::string body;
        bool hold;
    };
    const Case cases[] = {
        {"server error", 500, "{\"status_a\": {}}", false},
        {"not JSON", 200, "<html>maintenance</html>", false},
        {"truncated body", 200, stored.substr(0, stored.size() / 2), false},
        {"JSON that is not an object", 200, "[]", false},
        {"an object without a stage list", 200, R"({"error":"maintenance"})", false},
        {"never answers", 0, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(data_ + "data.json", stored);
        LocalHttpsServer server;
        if (c.hold)
            server.hold(kDocumentPath);
        else
            server.route(kDocumentPath, c.status, c.body);
        const auto run = play({"--autoplay", "0"}, &server);
        EXPECT_EQ(run.exitCode, 0) << run.out;
        EXPECT_EQ(server.requestCount(kDocumentPath), 1);
        EXPECT_NE(run.out.find("screen top hearts 0/" + std::to_string(offered) + " "), std::string::npos)
            << run.out;
        EXPECT_EQ(readFile(data_ + "data.json"), stored);
    }
}

// The line the program writes at the top screen's first frame ("" when none).
std::string topScreenLine(const std::string& out) {
    const size_t at = out.find("screen top ");
    return at == std::string::npos ? "" : out.substr(at, out.find('\n', at) - at);
}

int occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// A server that sends validators and gzips: the document travels compressed
// once, and a start against the same document moves a few hundred bytes.
TEST_F(EndToEndTest, AStartMovesAQuarterOfTheDocumentAndAStartAgainstTheSameDocumentAKilobyte) {
    const std::string document = sampleDocument();
    LocalHttpsServer server;
    server.document(kDocumentPath, {document, "\"sample-1\"", LocalHttpsServer::httpDate(1700000000)});

    const auto first = play({"--autoplay", "0"}, &server);
    EXPECT_EQ(first.exitCode, 0) << first.out;
    const size_t firstBytes = server.bytesSent(kDocumentPath);
    EXPECT_LE(firstBytes, document.size() / 4);
    const std::string top = topScreenLine(first.out);
    EXPECT_NE(top.find("hearts 0/" + std::to_string(2 * stageCount(document)) + " "), std::string::npos)
        << top;
    const auto setUps = [this] {
        return occurrences(readFile(root_ + "stderr.txt"), "\"event\":\"setupRectangle\"");
    };
    EXPECT_EQ(setUps(), 2) << "at the launch and after the download";

    const auto second = play({"--autoplay", "0"}, &server);
    EXPECT_EQ(second.exitCode, 0) << second.out;
    EXPECT_EQ(server.lastStatus(kDocumentPath), 304);
    EXPECT_LE(server.bytesSent(kDocumentPath) - firstBytes, 1024u);
    EXPECT_EQ(topScreenLine(second.out), top) << "the same stages";
    EXPECT_EQ(readFile(data_ + "data.json"), document);
    EXPECT_EQ(setUps(), 4) << "the rectangles set up as after a download";
}

// A data directory named relative to the working directory is one place for
// every write and read: the stored document, the store and the screenshot.
TEST_F(EndToEndTest, ARelativeDataDirectoryHoldsWhatIsWrittenAndReadBack) {
    const std::string stored = sampleDocument();
    writeFile(data_ + "data.json", stored);
    LocalHttpsServer server;
    server.route(kDocumentPath, 500, "");
    const std::string relative = fs::relative(data_, fs::current_path()).string();
    ASSERT_NE(relative.front(), '/');
    const auto run =
        ProgramRunner::run({"--headless", "--data-dir", relative, "--http-timeout", "2", "--config-base",
                            server.url(""), "--ca-file", server.caFile(), "--autoplay", "1", "--seed", "3"},
                           root_ + "stderr.txt", kRunLimitSeconds);
    ASSERT_EQ(run.exitCode, 0) << run.out << readFile(root_ + "stderr.txt");
    EXPECT_NE(run.out.find("screen top hearts 0/" + std::to_string(2 * stageCount(stored)) + " "),
              std::string::npos)
        << run.out;
    const auto played = playedIn(run.out);
    ASSERT_EQ(played.size(), 1u) << run.out;
    EXPECT_EQ(readFile(data_ + "data.json"), stored);
    EXPECT_EQ(readFile(data_ + "screenshot.png").substr(1, 3), "PNG");
    StoredProgress progress(data_);
    EXPECT_EQ(progress.score(played[0].volume, played[0].stage, played[0].situation), played[0].score);
}

// The game ships its document: a first start that gets none still plays,
// and stores nothing, so that the next start downloads as ever.
TEST_F(EndToEndTest, AFirstStartWithoutAnyDocumentPlaysTheBundledOne) {
    LocalHttpsServer server;
    server.route(kDocumentPath, 503, "");
    const auto run = play({"--autoplay", "1"}, &server);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("screen top hearts " + hearts(0, 2 * stageCount(sampleDocument())) + " "),
              std::string::npos)
        << run.out;
    EXPECT_EQ(playedIn(run.out).size(), 1u) << run.out;
    EXPECT_FALSE(fs::exists(data_ + "data.json"));
}

TEST_F(EndToEndTest, AServerWhoseCertificateIsNotTrustedIsNotBelieved) {
    LocalHttpsServer server;
    server.route(kDocumentPath, 200, sampleDocument());
    // The same server without --ca-file: the download fails, nothing is stored.
    const auto run = ProgramRunner::run({"--headless", "--data-dir", data_, "--http-timeout", "2",
                                         "--config-base", server.url(""), "--autoplay", "0"},
                                        root_ + "stderr.txt", kRunLimitSeconds);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("screen top hearts " + hearts(0, 2 * stageCount(sampleDocument())) + " "),
              std::string::npos)
        << run.out;
    EXPECT_FALSE(fs::exists(data_ + "data.json"));
}

} // namespace

// Reduced motion changes what is drawn, not the game: the same seed plays the
// same situations to the same scores through the same host calls.
TEST_F(EndToEndTest, AnAutoplayWithReducedMotionPlaysAsTheOneWithMotion) {
    const std::string base = "file://" QUILLMERE_SOURCE_DIR "/resources/server";
    struct Run {
        std::vector<std::string> lines; // what the autoplay printed
        std::vector<std::string> calls; // the host's log, by name and place
    };
    const auto play = [&](bool reduced) {
        const std::string data = root_ + (reduced ? "still/" : "moving/");
        fs::create_directories(data);
        std::vector<std::string> arguments = {
            "--headless", "--data-dir", data, "--config-base", base, "--autoplay", "2", "--seed", "4"};
        if (reduced) arguments.push_back("--reduced-motion");
        const auto run = ProgramRunner::run(arguments, root_ + "stderr.txt", kRunLimitSeconds);
        EXPECT_EQ(run.exitCode, 0) << run.out << readFile(root_ + "stderr.txt");
        EXPECT_EQ(readFile(root_ + "stderr.txt").find("reduced motion") != std::string::npos, reduced);
        Run seen;
        std::istringstream out(run.out);
        for (std::string line; std::getline(out, line);) seen.lines.push_back(line);
        for (const auto& event : hostEvents(data)) seen.calls.push_back(event.name + " " + event.place);
        return seen;
    };
    const Run moving = play(false);
    const Run still = play(true);
    ASSERT_FALSE(moving.lines.empty());
    EXPECT_NE(moving.lines.back().find("autoplay: 2 of 2 situations finished"), std::string::npos)
        << moving.lines.back();
    EXPECT_EQ(still.lines, moving.lines);
    EXPECT_FALSE(moving.calls.empty());
    EXPECT_EQ(still.calls, moving.calls);
}

// The finish screen's review request (every finish with a review count of 1)
// reaches the host only when the player takes it up: as the opening of the
// game's link, in the host's log like every other host call. The seeds are
// an autoplay that answers yes (1) and one that answers no (4).
TEST_F(EndToEndTest, AnAcceptedReviewRequestReachesTheHostsLogAsTheOpeningOfTheLink) {
    const struct {
        const char* name;
        int reviewCount;
        const char* seed;
        size_t opened;
    } cases[] = {
        {"asked, yes", 1, "1", 1},
        {"asked, no", 1, "4", 0},
        {"never asked", 0, "1", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string base = root_ + c.name + "/config/";
        const std::string data = root_ + c.name + "/data/";
        fs::create_directories(base + "kw-json-bucket/date");
        fs::create_directories(data);
        writeFile(base + "kw-json-bucket/date/quillmere_sample.json",
                  withSettings(sampleDocument(), {{"review_count", c.reviewCount}}));
        const auto run = ProgramRunner::run({"--headless", "--data-dir", data, "--config-base",
                                             "file://" + base, "--autoplay", "1", "--seed", c.seed},
                                            root_ + "stderr.txt", kRunLimitSeconds);
        ASSERT_EQ(run.exitCode, 0) << run.out << readFile(root_ + "stderr.txt");
        size_t opened = 0;
        for (const auto& event : hostEvents(data)) {
            if (event.name != "openURL") continue;
            ++opened;
            EXPECT_EQ(event.text, "https://quillmere.example/app") << "the document's share_link";
        }
        EXPECT_EQ(opened, c.opened);
    }
}
