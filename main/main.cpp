// The desktop program: the engine's frame loop, the game and the desktop host
// that plays the part of the phone's host activity and its ad networks.
#include "BuildInfo.h"
#include "autoplay/Autoplay.h"
#include "contentcheck/ContentReview.h"
#include "engine/app/AppOptions.h"
#include "engine/app/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "game/app/AppInfo.h"
#include "game/app/DesignSize.h"
#include "game/app/ProductName.h"
#include "game/data/PlayPoint.h"
#include "game/launch/AppDelegate.h"
#include "game/launch/LiveContent.h"
#include "game/launch/Warp.h"
#include "host/DesktopHost.h"
#include "main/HostWiring.h"
#include "readthrough/ReadThrough.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The game's own options as typed, before any of them acts. Zero is a real request for autoplay
// and volume (--autoplay 0 stops at the top screen, --volume 0 reads volume 0), so these two are
// optionals: unset means not given, and a set 0 means 0.
struct GameOptions {
    std::string configBase;
    std::string hostSettings;
    std::string caFile;
    long httpTimeoutSeconds = 0; // 0: the client's own
    std::optional<long> autoplay;
    long seed = 1;
    long monkey = 0;
    long monkeyRate = static_cast<long>(Autoplay::kDefaultMonkeyRate);
    std::string screenshotDir;
    bool reportMemory = false;
    // Set when the text after --warp has been parsed into a place in the game.
    std::optional<PlayPoint> warp;
    std::string readThroughDir;
    std::optional<long> volume;
    std::string content;
    bool help = false;
    bool version = false;
};

// A whole decimal number within [low, high].
bool parseNumber(const std::string& text, long low, long high, long& out) {
    // strtol converts nothing in an empty text and leaves end on its closing '\0', so without this
    // test an empty value would pass as the number 0.
    if (text.empty()) return false;
    char* end = nullptr;
    // strtol reports an overflow through errno and does not reset it, so an error left by an
    // earlier call would otherwise refuse a good number.
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The whole text must be the number and both bounds are allowed: for 0 to 5, "5" passes while
    // "6" and "5x" fail. On a failure out keeps what it held.
    if (errno != 0 || *end != '\0' || value < low || value > high) return false;
    out = value;
    return true;
}

// Declared ahead because takeGameOptions ends with it, once the whole line is known.
bool checkCombinations(const GameOptions& game, std::string& error);

// Takes the game's own options out of the arguments; the rest are the engine's.
bool takeGameOptions(int argc, char** argv, GameOptions& game, std::vector<std::string>& rest,
                     std::string& error) {
    // The warp text waits here until the whole line is read; it is parsed after the loop.
    std::string warp;
    // Each name leads to the string that receives its value, so a further text option needs an
    // entry here and no code in the loop. The pointers reach into game and the local warp, and
    // serve during this call.
    const std::map<std::string, std::string*> texts = {{"--config-base", &game.configBase},
                                                       {"--host", &game.hostSettings},
                                                       {"--ca-file", &game.caFile},
                                                       {"--screenshots", &game.screenshotDir},
                                                       {"--warp", &warp},
                                                       {"--read-through", &game.readThroughDir},
                                                       {"--content", &game.content}};
    // Where a number goes, and the lowest and highest value accepted for it.
    struct Number {
        long* value;
        long low, high;
    };
    // An unset optional has no long to point at, so these two numbers land in locals first and are
    // copied into game after a successful parse.
    long autoplay = 0;
    long volume = 0;
    const std::map<std::string, Number> numbers = {{"--volume", {&volume, 0, 5}},
                                                   {"--http-timeout", {&game.httpTimeoutSeconds, 1, 3600}},
                                                   {"--autoplay", {&autoplay, 0, 100000}},
                                                   {"--seed", {&game.seed, 0, 4294967295L}},
                                                   {"--monkey", {&game.monkey, 0, 10000000}},
                                                   {"--monkey-rate", {&game.monkeyRate, 1, 6000}}};
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--report-memory") {
            game.reportMemory = true;
            continue;
        }
        // These two are noted and the loop goes on; the checks after the loop are what they skip.
        if (argument == "--help" || argument == "--version") {
            (argument == "--help" ? game.help : game.version) = true;
            continue;
        }
        // A name in neither table is passed on untouched, and so is the word after it on the next
        // turn: "--frames 10" puts "--frames" and then "10" into rest, in the order the engine's
        // parser needs.
        const auto text = texts.find(argument);
        const auto number = numbers.find(argument);
        if (text == texts.end() && number == numbers.end()) {
            rest.push_back(argument);
            continue;
        }
        if (i + 1 >= argc) {
            error = argument + " needs a value";
            return false;
        }
        // The next word is the value whatever it looks like, even when it begins with dashes.
        // Moving i past it keeps the loop from reading it as an option. An option given twice
        // keeps its last value.
        const std::string value = argv[++i];
        if (text != texts.end()) {
            *text->second = value;
            continue;
        }
        if (!parseNumber(value, number->second.low, number->second.high, *number->second.value)) {
            error = argument + " needs a whole number from " + std::to_string(number->second.low) + " to " +
                    std::to_string(number->second.high);
            return false;
        }
        // Setting the optional is what marks the option as given, also when the number is 0.
        if (argument == "--autoplay") game.autoplay = autoplay;
        if (argument == "--volume") game.volume = volume;
    }
    // Asked for help or the version, the rest of the line does not matter.
    if (game.help || game.version) return true;
    // An empty value for --warp counts as no warp.
    if (!warp.empty()) {
        game.warp = PlayPoint::parse(warp, error);
        // The parser leaves its reason in error; the option's name is put in front so that the
        // message tells which argument is meant.
        if (!game.warp) {
            error = "--warp: " + error;
            return false;
        }
    }
    return checkCombinations(game, error);
}

// The tools for authors each take the game over in their own way.
bool checkCombinations(const GameOptions& game, std::string& error) {
    // The first clash found is the one reported, and error is written only in that case. With
    // --read-through, --warp and --autoplay all on the line, the message names --read-through.
    const bool readThrough = !game.readThroughDir.empty();
    if (game.volume && !readThrough) {
        error = "--volume goes with --read-through";
        return false;
    }
    if ((readThrough || game.warp) && game.autoplay) {
        error = std::string(readThrough ? "--read-through" : "--warp") + " does not go with --autoplay";
        return false;
    }
    if (readThrough && game.warp) {
        error = "--read-through and --warp do not go together";
        return false;
    }
    // Both options name the source of the stages, and prepareDownload can follow just one of them.
    if (!game.content.empty() && !game.configBase.empty()) {
        error = "--content plays a local document in place of the download at --config-base: give one";
        return false;
    }
    // The rate has no unset state, so it counts as given when it differs from the default; typing
    // the default itself reads as leaving it out.
    const bool rateGiven = game.monkeyRate != static_cast<long>(Autoplay::kDefaultMonkeyRate);
    if (!game.autoplay &&
        (!game.screenshotDir.empty() || game.monkey > 0 || rateGiven || game.reportMemory)) {
        error = "--screenshots, --monkey, --monkey-rate and --report-memory go with --autoplay";
        return false;
    }
    return true;
}

// The short form, kept apart from the option list because refuse() prints it alone after an error,
// while --help prints both.
const char* const kUsage =
    "usage: quillmere [--headless] [--frames N] [--screenshot FILE] [--data-dir DIR] [--reduced-motion]\n"
    "                 [--config-base URL] [--host SETTINGS] [--ca-file FILE] [--http-timeout SECONDS]\n"
    "                 [--autoplay N [--seed S] [--screenshots DIR] [--monkey EVENTS [--monkey-rate "
    "PER_SECOND]] [--report-memory]]\n"
    "                 [--content FILE] [--warp VOLUME:STAGE:SITUATION[:QUESTION]]\n"
    "                 [--read-through DIR [--volume N]]\n"
    "       quillmere --help | --version\n";

// The ranges in this text repeat those in the numbers table of takeGameOptions, so a change to one
// has to be made in the other too.
const char* const kOptions =
    "\n"
    "The quiz game in a window, or headless; see README.md.\n"
    "\n"
    "  --headless              run the frame loop offscreen, without a window or sound\n"
    "  --frames N              stop after N frames\n"
    "  --screenshot FILE       write the last frame as PNG\n"
    "  --data-dir DIR          the writable directory (progress, the stage file, the host's log);\n"
    "                          default $QUILLMERE_DATA_DIR, else $XDG_DATA_HOME/quillmere/\n"
    "  --reduced-motion        less motion: pulses hold still, slides are instant moves, particle\n"
    "                          effects show nothing; the game's timings stay as they are\n"
    "  --config-base URL       where the configuration is fetched (URL/kw-json-bucket/date/<key>.json);\n"
    "                          default $QUILLMERE_CONFIG_BASE, else the bundled sample (offline)\n"
    "  --host SETTINGS         the desktop host's behaviour, key=value items separated by ';'\n"
    "  --ca-file FILE          trust the certificates in FILE (PEM) for the download\n"
    "  --http-timeout SECONDS  give up the download after SECONDS (1 to 3600)\n"
    "  --autoplay N            play N situations through touches, then stop (0: stop at the top screen)\n"
    "    --seed S              the seed of its choices (default 1)\n"
    "    --screenshots DIR     a picture of every screen it enters\n"
    "    --monkey EVENTS       random touches, drags and host answers between its moves\n"
    "    --monkey-rate N       their rate, a second of game time (1 to 6000, default 10)\n"
    "    --report-memory       the pictures held and the resident memory at every screen\n"
    "  --content FILE          play the local document FILE (a regular file of at most 64 MiB) instead\n"
    "                          of the download, and take in its edits while the game runs\n"
    "  --warp V:S:SIT[:Q]      start on question Q of situation SIT (1 chat, 2 date) of stage S of volume V\n"
    "  --read-through DIR      (headless) picture every question and reaction into DIR, with its pages\n"
    "    --volume N            read volume N (0 to 5) only\n"
    "  --help                  this text\n"
    "  --version               the version and the commit of this build\n";

// A local document named on the command line: its full path, and its text
// read once, so that the checker's review and the game's load take the same
// bytes. False when it is not a regular file of at most the download cap (a
// FIFO or a device is refused without waiting on it).
bool takeContent(std::string& path, std::string& text, std::string& error) {
    // With an error code absolute() reports a failure through it instead of throwing, so a path
    // that cannot be resolved ends as an ordinary refusal.
    std::error_code failure;
    // Resolved against the current directory now, so that later uses of the path do not depend on
    // where the process then stands.
    const std::filesystem::path full = std::filesystem::absolute(path, failure);
    if (failure) {
        error = "--content " + path + ": cannot be read: " + failure.message();
        return false;
    }
    engine::FileUtils::RegularFileReading reading =
        engine::FileUtils::readRegularFile(full.string(), LiveContent::kMaxDocumentBytes);
    if (!reading.ok) {
        error = "--content " + path + ": cannot be read: " + reading.error;
        return false;
    }
    // Replaced only after the reading succeeded: the messages above quote the path as it was
    // typed.
    path = full.string();
    text = std::move(reading.text);
    return true;
}

// Prints the reason and the usage to stderr and returns exit code 2, so that a caller can report
// and leave in one statement.
int refuse(const std::string& error) {
    std::fprintf(stderr, "quillmere: %s\n%s", error.c_str(), kUsage);
    return 2;
}

// What a run of the program holds from its start to its end.
struct Program {
    GameOptions game;
    engine::AppOptions app;
    std::string contentText; // the --content document, read once
    std::vector<std::string> resourceRoots;
    // The order of these members matters: they are destroyed from the last one up. The autoplay
    // and the read-through, which are handed the host, go before it, and the live edits go before
    // the review that their callback uses.
    std::unique_ptr<host::DesktopHost> host;
    std::optional<ContentReview> review;
    std::optional<LiveContent> live;
    std::optional<ReadThrough> readThrough;
    std::optional<Autoplay> autoplay;
    // Written by the opening that prepareContentTools sets, during the frame loop, and read by
    // run() after it.
    int refusal = 0; // a --warp to nowhere ends the run with 2

    bool readingThrough() const { return !game.readThroughDir.empty(); }
    bool playingLocalDocument() const { return !game.content.empty(); }
};

// The command line. Returns the exit code when the program ends here (help,
// version, a refusal, no display).
std::optional<int> readOptions(int argc, char** argv, Program& program) {
    GameOptions& game = program.game;
    std::vector<std::string> engineArguments;
    std::string error;
    // The game takes its own options out first and the engine's parser gets what is left, so a
    // word neither side knows reaches that parser last. Help and version are answered before it
    // runs.
    if (!takeGameOptions(argc, argv, game, engineArguments, error)) return refuse(error);
    if (game.help) {
        std::fprintf(stdout, "%s%s", kUsage, kOptions);
        return 0;
    }
    if (game.version) {
        std::fprintf(stdout, "quillmere %s (commit %s)\n", build_info::kVersion, build_info::kCommit);
        return 0;
    }
    auto options = engine::AppOptions::parse(engineArguments, error);
    if (!options) return refuse(error);
    // A frame limit would cut the read-through off before its pages are written.
    if (program.readingThrough() && options->frames)
        return refuse("--read-through runs to its end: leave out --frames");
    // From here on game.content is the full path and contentText holds the document; the steps
    // after this one use both.
    if (program.playingLocalDocument() && !takeContent(game.content, program.contentText, error))
        return refuse(error);
    options->identity = {ProductName::kName, engine::Size(DesignSize::kWidth, DesignSize::kHeight)};
    // A headless run opens no window, so the display is asked for in the other case only.
    if (!options->headless && !engine::Application::hasDisplay()) {
        std::fprintf(stderr, "quillmere: no display found; run it without a window with --headless "
                             "(with --frames N and --screenshot FILE to keep the last frame)\n");
        // Exit code 1 here, where a refused command line gives 2: the arguments were in order, but
        // there is no screen to show the window on.
        return 1;
    }
    program.app = std::move(*options);
    // No exit code means that the program goes on.
    return std::nullopt;
}

// The resources in the build and source trees, and the writable directory.
void prepareDataDirectory(Program& program) {
    auto& files = engine::FileUtils::getInstance();
    // The two macros are string literals joined to the path at compile time. The list is kept in
    // the program because the content review is built from the same roots.
    program.resourceRoots = {QUILLMERE_BINARY_DIR "/resources/", QUILLMERE_SOURCE_DIR "/resources/"};
    files.setResourceRoots(program.resourceRoots);
    files.setProductName(program.app.identity.name); // the writable directory is needed before the run
    // Without --data-dir the writable path is left to FileUtils. A given directory is created
    // first, then named as the writable path.
    if (!program.app.dataDir.empty()) {
        files.createDirectories(program.app.dataDir);
        files.setWritablePath(program.app.dataDir);
    }
}

// Where the stages come from, and how the download is made.
void prepareDownload(const Program& program) {
    const GameOptions& game = program.game;
    // Offline by default on a desktop: the bundled sample configuration.
    if (program.playingLocalDocument()) {
        // The sources are tried in a fixed order: the local document, --config-base, the
        // environment, the bundled sample. When QUILLMERE_CONFIG_BASE exists, even with an empty
        // value, no base is set here.
        AppInfo::getInstance().setLocalDocument(game.content, program.contentText);
    } else if (!game.configBase.empty()) {
        AppInfo::getInstance().setConfigBase(game.configBase);
    } else if (!std::getenv("QUILLMERE_CONFIG_BASE")) {
        AppInfo::getInstance().setConfigBase("file://" QUILLMERE_SOURCE_DIR "/resources/server");
    }

    // With neither option given the client keeps the settings it has.
    if (game.caFile.empty() && game.httpTimeoutSeconds <= 0) return;
    // A copy is changed and handed back whole, so the settings not named here keep their values.
    auto http = engine::HttpClient::getInstance().getSettings();
    if (!game.caFile.empty()) http.caFile = game.caFile;
    if (game.httpTimeoutSeconds > 0) {
        // One number bounds both the connecting and the whole transfer: with --http-timeout 20 the
        // download is given up after 20 seconds, however they were spent.
        http.connectTimeoutSeconds = game.httpTimeoutSeconds;
        http.totalTimeoutSeconds = game.httpTimeoutSeconds;
    }
    engine::HttpClient::getInstance().setSettings(http);
}

// The desktop host, its settings from the environment and the command line.
void prepareHost(Program& program) {
    // Applied from the weakest to the strongest: the read-through's own setting, then the
    // environment, then --host. Another order would let a default win over what was typed.
    host::HostSettings settings;
    // Every question of a read-through is pictured with the hint button up:
    // a rewarded movie is ready from the start (unless the settings say otherwise).
    if (program.readingThrough()) settings.apply("movie_warmup=0");
    if (const char* fromEnvironment = std::getenv("QUILLMERE_HOST")) settings.apply(fromEnvironment);
    settings.apply(program.game.hostSettings);
    // Asks for the writable path, so prepareDataDirectory has to run before this.
    program.host = wireHost(settings, engine::FileUtils::getInstance().getWritablePath());
    wireFive(*program.host);
}

// --content's checker and live edits, and --warp's opening.
void prepareContentTools(Program& program, AppDelegate& application) {
    const GameOptions& game = program.game;
    // Built before the callbacks that use it: the live edits take its lines, and the read-through
    // its report. They reach it through program at the time they are called.
    if (program.readingThrough() || program.playingLocalDocument())
        program.review.emplace(program.resourceRoots);
    // A read-through pictures the document as it was when it began.
    if (program.playingLocalDocument() && !program.readingThrough()) {
        program.live.emplace(game.content,
                             [&program](const std::string& text) { return program.review->lines(text); });
        // Starts from the text already read, the same bytes that prepareDownload gave to the game.
        program.live->start(program.contentText);
    }
    if (!game.warp) return;
    // Runs later, when the delegate opens the game. It holds references, which last because
    // program lives in main() until after the frame loop.
    application.setOpening([&program, &application] {
        const PlayPoint& warp = *program.game.warp;
        // An empty answer means that the place was entered; otherwise the text says what is
        // missing.
        const std::string missing = Warp::enter(warp);
        if (missing.empty()) {
            if (program.live) program.live->followWarp();
            return;
        }
        std::fprintf(stderr, "quillmere: --warp %s: %s\n", warp.toString().c_str(), missing.c_str());
        // Quitting alone would not tell a failed warp from a normal end, so the code is kept for
        // run() to return.
        program.refusal = 2;
        application.quit();
    });
}

void prepareReadThrough(Program& program, AppDelegate& application) {
    if (!program.readingThrough()) return;
    const GameOptions& game = program.game;
    ReadThrough::Options readOptions;
    readOptions.dir = game.readThroughDir;
    // The number typed is used directly as the enum value.
    if (game.volume) readOptions.volume = static_cast<StageManager::kGameType>(*game.volume);
    const bool local = program.playingLocalDocument();
    // The path is settled now, and the callback below keeps its own copy of it.
    const std::string document = local ? game.content : StageManager::stageFilePath();
    readOptions.documentName = local ? document : "the downloaded document (" + document + ")";
    // The local document as it was read at the start, the bytes the game plays.
    if (local) {
        readOptions.documentText = [text = program.contentText] { return text; };
    } else {
        // The downloaded file is read when ReadThrough::begin asks for it, not while the run is
        // still being prepared.
        readOptions.documentText = [document] {
            return engine::FileUtils::getInstance().getStringFromFile(document);
        };
    }
    // The review exists by now: prepareContentTools builds it for every read-through, and main()
    // calls that first.
    readOptions.check = [&program](const std::string& text) { return program.review->report(text); };
    program.readThrough.emplace(std::move(readOptions), *program.host, application);
    // The --warp opening cannot be set as well, since checkCombinations refuses the two options
    // together.
    application.setOpening([&program] { program.readThrough->begin(); });
}

void prepareAutoplay(Program& program, AppDelegate& application) {
    const GameOptions& game = program.game;
    if (!game.autoplay) return;
    // A player's links are recorded in the host's log, not opened.
    program.host->setUrlOpener([](const std::string&) {});
    Autoplay::Options playOptions;
    // The ranges checked on the command line make these casts lossless: at most 100000 situations
    // and 10000000 events fit an int, and the highest seed, 4294967295, is the largest 32-bit
    // value.
    playOptions.situations = static_cast<int>(*game.autoplay);
    playOptions.seed = static_cast<uint32_t>(game.seed);
    playOptions.screenshotDir = game.screenshotDir;
    playOptions.monkeyEvents = static_cast<int>(game.monkey);
    playOptions.reportMemory = game.reportMemory;
    playOptions.monkeyRate = static_cast<double>(game.monkeyRate);
    program.autoplay.emplace(playOptions, *program.host, application);
}

// Whoever drives the run sits over the game: the autoplay or the
// read-through (each passing the host on), else the host itself.
void chooseOverlay(Program& program, AppDelegate& application) {
    // At most one of the two tools exists, as --read-through does not go with --autoplay. The
    // overlay is a plain pointer into program, so the tool must stay where it is until the loop
    // has ended.
    if (program.autoplay) {
        application.setOverlay(&*program.autoplay);
    } else if (program.readThrough) {
        application.setOverlay(&*program.readThrough);
    } else {
        application.setOverlay(program.host.get());
    }
}

// The frame loop to its end; the exit code of the run.
int run(Program& program, AppDelegate& application) {
    int exitCode = application.run(program.app);
    // The tool's own verdict counts only when the loop ended well; an error code from the loop is
    // kept. A tool stopped early adds a line of output, and its exit code still stands.
    if (exitCode == 0 && program.autoplay) {
        exitCode = program.autoplay->exitCode();
        if (!program.autoplay->finished()) std::fprintf(stdout, "autoplay: stopped before the end\n");
    }
    if (exitCode == 0 && program.readThrough) {
        exitCode = program.readThrough->exitCode();
        if (!program.readThrough->finished()) std::fprintf(stdout, "read-through: stopped before the end\n");
    }
    // Checked last, so that a failed warp gives 2 whatever the loop returned.
    if (program.refusal != 0) exitCode = program.refusal;
    return exitCode;
}

// Called after the frame loop while program still owns the host: the HTTP client is shut down
// first, then the host is unwired.
void tearDown() {
    engine::HttpClient::getInstance().shutdown();
    unwireHost();
}

} // namespace

// The order of the steps carries their dependencies: the writable directory before the host that
// asks for it, the review before the read-through that reports with it, and both tools before the
// overlay is chosen among them.
int main(int argc, char** argv) {
    Program program;
    // An early end needs no tearDown(), since neither the host nor the download has been set up
    // yet.
    if (const std::optional<int> exitCode = readOptions(argc, argv, program)) return *exitCode;
    prepareDataDirectory(program);
    prepareDownload(program);
    prepareHost(program);
    AppDelegate& application = startupHook();
    prepareContentTools(program, application);
    prepareReadThrough(program, application);
    prepareAutoplay(program, application);
    chooseOverlay(program, application);
    const int exitCode = run(program, application);
    tearDown();
    return exitCode;
}
