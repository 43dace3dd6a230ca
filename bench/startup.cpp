// Cold starts of the program, headless, to the first frame of the top screen
// (its "screen top" line), each on a fresh data directory, with the bundled
// sample and with the large generated document served from a local file (a
// file:// base): the time from the spawn to that frame and the peak memory.
// They are set against, in the same run:
// - the floor of a start: a minimal program that starts SDL, decodes the
//   splash picture and presents one frame (bench/floor/StartupFloor.cpp),
//   plus one plain parse of the document in a fresh process, as the program
//   parses it;
// - a start whose base holds no document (what the document adds to a start)
//   and one plain parse, warm (in this process) and cold (in a fresh child).
#include "LargeStageDocument.h"
#include "ProgramRun.h"
#include "support/FileText.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

enum Document { kSample = 0, kLarge = 1 };

std::string sampleText() {
    return readFileText(std::string(QUILLMERE_SOURCE_DIR) +
                        "/resources/server/kw-json-bucket/date/quillmere_sample.json");
}

// A document where the program looks for it, under a base of its own.
class ServedDocument {
public:
    explicit ServedDocument(std::string text) : text_(std::move(text)) {
        std::string pattern = (fs::temp_directory_path() / "quillmere-startup-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
        fs::create_directories(root_ / "server/kw-json-bucket/date");
        std::ofstream(root_ / "server/kw-json-bucket/date/quillmere_sample.json", std::ios::binary) << text_;
    }
    ~ServedDocument() {
        std::error_code error;
        fs::remove_all(root_, error);
    }
    const std::string& text() const { return text_; }
    std::string base() const { return "file://" + (root_ / "server").string(); }
    std::string emptyBase() const { return "file://" + (root_ / "nothing").string(); }
    std::string freshDataDir(int run) const { return (root_ / ("data-" + std::to_string(run))).string(); }

private:
    std::string text_;
    fs::path root_;
};

const ServedDocument& served(Document which = kLarge) {
    static const ServedDocument sample(sampleText());
    static const ServedDocument large(bench::largeStageFile());
    return which == kSample ? sample : large;
}

double parseSeconds(const std::string& text) {
    const auto start = std::chrono::steady_clock::now();
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    benchmark::DoNotOptimize(document.HasParseError());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A child process that only parses the document, once, as a freshly started
// program would (its parse memory is new to it): the parse time (seconds)
// and the child's peak resident memory (MiB).
struct ColdParse {
    double seconds = -1;
    double peakMegabytes = -1;
};

ColdParse coldParse(const std::string& text) {
    int channel[2];
    if (::pipe(channel) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const double seconds = parseSeconds(text);
        const ssize_t written = ::write(channel[1], &seconds, sizeof seconds);
        ::_exit(written == static_cast<ssize_t>(sizeof seconds) ? 0 : 1);
    }
    ::close(channel[1]);
    ColdParse result;
    double seconds = -1;
    if (child > 0 && ::read(channel[0], &seconds, sizeof seconds) == static_cast<ssize_t>(sizeof seconds)) {
        result.seconds = seconds;
    }
    ::close(channel[0]);
    int status = 0;
    rusage usage{};
    if (child > 0 && ::wait4(child, &status, 0, &usage) == child) {
        result.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    }
    return result;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// One start of the program, stopped at the first frame of the top screen.
struct Start {
    bool ok = false;
    double toTopScreen = 0; // seconds from the spawn to its "screen top" line (that frame)
    double peakMegabytes = 0;
};

Start coldStart(const std::string& dataDir, const std::string& base) {
    const bench::ProgramRun run =
        bench::runProgram({bench::buildProgram("quillmere"), "--headless", "--data-dir", dataDir,
                           "--config-base", base, "--autoplay", "0"},
                          "screen top ");
    return {run.ok, run.toLineSeconds, run.peakMegabytes};
}

// The floor program's time from the spawn to its one frame.
double floorStart() {
    const bench::ProgramRun run =
        bench::runProgram({bench::buildProgram("bench/startup_floor"),
                           std::string(QUILLMERE_BINARY_DIR) + "/resources/Common/images/splash.png"},
                          "frame");
    return run.ok ? run.toLineSeconds : -1;
}

void BM_PlainParse(benchmark::State& state) {
    const std::string& text = served().text();
    for (auto _ : state) benchmark::DoNotOptimize(parseSeconds(text));
    state.counters["document_mb"] = static_cast<double>(text.size()) / (1024.0 * 1024.0);
    state.counters["peak_mb"] = coldParse(text).peakMegabytes;
}
BENCHMARK(BM_PlainParse)->Unit(benchmark::kMillisecond);

// Each iteration starts the program twice on fresh data directories: with
// the large document, and with a base that holds none (the start-up's fixed
// costs: the engine, fonts, pictures, store). Their difference is what the
// document adds to a start, to be set against one plain parse: warm (the
// best of five in this process) and cold (once in a fresh child process, as
// the program parses). Medians, so that one disturbed run does not count.
void BM_ColdStartToTopScreen(benchmark::State& state) {
    const std::string& text = served().text();
    int run = 0;
    double peak = 0, barePeak = 0;
    std::vector<double> withDocument, without, difference, coldParses;
    for (auto _ : state) {
        const Start full = coldStart(served().freshDataDir(run++), served().base());
        state.PauseTiming();
        const Start bare = coldStart(served().freshDataDir(run++), served().emptyBase());
        coldParses.push_back(coldParse(text).seconds);
        state.ResumeTiming();
        if (!full.ok || !bare.ok) {
            state.SkipWithError("the program did not reach the top screen");
            break;
        }
        withDocument.push_back(full.toTopScreen);
        without.push_back(bare.toTopScreen);
        difference.push_back(full.toTopScreen - bare.toTopScreen);
        peak = std::max(peak, full.peakMegabytes);
        barePeak = std::max(barePeak, bare.peakMegabytes);
    }
    double parse = 1e9;
    for (int i = 0; i < 5; ++i) parse = std::min(parse, parseSeconds(text));
    const double cold = median(coldParses);
    const double documentCost = median(difference);
    state.counters["parse_ms"] = parse * 1000.0;
    state.counters["cold_parse_ms"] = cold * 1000.0;
    state.counters["start_ms"] = median(withDocument) * 1000.0;
    state.counters["bare_start_ms"] = median(without) * 1000.0;
    state.counters["document_ms"] = documentCost * 1000.0;
    state.counters["document_x_parse"] = documentCost / parse;
    state.counters["document_x_cold_parse"] = documentCost / cold;
    state.counters["start_x_parse"] = median(withDocument) / parse;
    state.counters["peak_mb"] = peak;
    state.counters["bare_peak_mb"] = barePeak;
}
BENCHMARK(BM_ColdStartToTopScreen)->Unit(benchmark::kMillisecond)->Iterations(15);

// Each iteration starts the program on a fresh data directory and the floor
// program, one after the other, and parses the document once in a fresh
// child; the figure is the median start over the median floor (the floor
// program plus the cold parse), the floor measured alongside so that the
// machine's load of the moment weighs on both.
void BM_StartAgainstFloor(benchmark::State& state) {
    const ServedDocument& document = served(static_cast<Document>(state.range(0)));
    static int run = 0;
    std::vector<double> starts, floors, parses;
    double peak = 0;
    for (auto _ : state) {
        const Start start = coldStart(document.freshDataDir(run++), document.base());
        state.PauseTiming();
        const double floor = floorStart();
        const double parse = coldParse(document.text()).seconds;
        state.ResumeTiming();
        if (!start.ok || floor < 0 || parse < 0) {
            state.SkipWithError("a start did not reach its frame");
            break;
        }
        starts.push_back(start.toTopScreen);
        floors.push_back(floor);
        parses.push_back(parse);
        peak = std::max(peak, start.peakMegabytes);
    }
    const double start = median(starts), floorProgram = median(floors), parse = median(parses);
    state.counters["start_ms"] = start * 1000.0;
    state.counters["floor_program_ms"] = floorProgram * 1000.0;
    state.counters["cold_parse_ms"] = parse * 1000.0;
    state.counters["floor_ms"] = (floorProgram + parse) * 1000.0;
    state.counters["start_x_floor"] = start / (floorProgram + parse);
    state.counters["peak_mb"] = peak;
    state.counters["document_mb"] = static_cast<double>(document.text().size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_StartAgainstFloor)
    ->ArgName("large")
    ->Arg(kSample)
    ->Arg(kLarge)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(21);

} // namespace
