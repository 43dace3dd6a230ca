// Cold start of the program, headless, to the first frame of the top screen,
// with the large stage document served from a local file (a file:// base):
// wall time and peak memory of the whole process, next to one plain parse
// of the same document in this process and its peak memory in a child.
#include "LargeStageDocument.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The document where the program looks for it, under a base of its own.
class ServedDocument {
public:
    ServedDocument() : text_(bench::largeStageFile()) {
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

const ServedDocument& served() {
    static const ServedDocument document;
    return document;
}

double parseSeconds(const std::string& text) {
    const auto start = std::chrono::steady_clock::now();
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    benchmark::DoNotOptimize(document.HasParseError());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Peak resident memory (MiB) of a child that only parses the document.
double parsePeakMegabytes(const std::string& text) {
    const pid_t child = ::fork();
    if (child == 0) {
        rapidjson::Document document;
        document.Parse(text.c_str(), text.size());
        ::_exit(document.HasParseError() ? 1 : 0);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The program beside the build's bench/ directory, where this benchmark is.
std::string programPath() {
    return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "quillmere").string();
}

// Runs the program to the first frame of the top screen; its peak memory (MiB), or -1.
double coldStart(const std::string& dataDir, const std::string& base) {
    std::vector<std::string> arguments = {programPath(), "--headless", "--data-dir", dataDir,
                                          "--config-base", base, "--autoplay", "0"};
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_PlainParse(benchmark::State& state) {
    const std::string& text = served().text();
    for (auto _ : state) benchmark::DoNotOptimize(parseSeconds(text));
    state.counters["document_mb"] = static_cast<double>(text.size()) / (1024.0 * 1024.0);
    state.counters["peak_mb"] = parsePeakMegabytes(text);
}
BENCHMARK(BM_PlainParse)->Unit(benchmark::kMillisecond);

// Each iteration starts the program twice on fresh data directories: with
// the large document, and with a base that holds none (the start-up's fixed
// costs: the engine, fonts, pictures, store). Their difference is what the
// document adds to a start, to be set against one plain parse.
void BM_ColdStartToTopScreen(benchmark::State& state) {
    const std::string& text = served().text();
    int run = 0;
    double peak = 0, barePeak = 0, withDocument = 0, without = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double megabytes = coldStart(served().freshDataDir(run++), served().base());
        const auto middle = std::chrono::steady_clock::now();
        state.PauseTiming();
        const double bareMegabytes = coldStart(served().freshDataDir(run++), served().emptyBase());
        without += std::chrono::duration<double>(std::chrono::steady_clock::now() - middle).count();
        state.ResumeTiming();
        withDocument += std::chrono::duration<double>(middle - start).count();
        if (megabytes < 0 || bareMegabytes < 0) {
            state.SkipWithError("the program did not reach the top screen");
            break;
        }
        peak = std::max(peak, megabytes);
        barePeak = std::max(barePeak, bareMegabytes);
    }
    double parse = 1e9;
    for (int i = 0; i < 5; ++i) parse = std::min(parse, parseSeconds(text));
    const double iterations = static_cast<double>(std::max<int64_t>(1, state.iterations()));
    const double documentCost = (withDocument - without) / iterations;
    state.counters["parse_ms"] = parse * 1000.0;
    state.counters["bare_start_ms"] = without / iterations * 1000.0;
    state.counters["document_ms"] = documentCost * 1000.0;
    state.counters["document_x_parse"] = documentCost / parse;
    state.counters["start_x_parse"] = withDocument / iterations / parse;
    state.counters["peak_mb"] = peak;
    state.counters["bare_peak_mb"] = barePeak;
}
BENCHMARK(BM_ColdStartToTopScreen)->Unit(benchmark::kMillisecond)->Iterations(8);

} // namespace
