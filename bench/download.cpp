// What the configuration download moves over the network: a first start
// (nothing stored) and a second start against the unchanged document, with
// the bundled sample and with the large generated document, served over
// HTTPS by the tests' local server. Set against, in the same run, a server
// that neither compresses nor answers the validators, so that every start
// moves the whole document (as every start did before either). Bytes are
// the server's: status lines, headers and bodies.
#include "LargeStageDocument.h"
#include "ProgramRun.h"
#include "support/FileText.h"
#include "support/LocalHttpsServer.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr const char* kPath = "/kw-json-bucket/date/quillmere_sample.json";

std::string documentText(int which) {
    if (which == 1) return bench::largeStageFile();
    return readFileText(std::string(QUILLMERE_SOURCE_DIR) +
                        "/resources/server/kw-json-bucket/date/quillmere_sample.json");
}

// The program started to the top screen's first frame; its "screen top" line.
std::string start(const LocalHttpsServer& server, const fs::path& data) {
    const bench::ProgramRun run =
        bench::runProgram({bench::buildProgram("quillmere"), "--headless", "--data-dir", data.string(),
                           "--config-base", server.url(""), "--ca-file", server.caFile(), "--autoplay", "0"},
                          "screen top ");
    if (!run.ok) return "";
    const size_t at = run.out.find("screen top ");
    return run.out.substr(at, run.out.find('\n', at) - at);
}

struct Moved {
    size_t first = 0, second = 0;
    bool sameStages = false;
};

// Two starts on one data directory against a server of the document.
Moved twoStarts(const std::string& text, bool conditionalAndCompressed, const fs::path& data) {
    LocalHttpsServer server;
    LocalHttpsServer::Document document{text, "\"v1\"", LocalHttpsServer::httpDate(1700000000)};
    document.gzipOnRequest = conditionalAndCompressed;
    document.honourValidators = conditionalAndCompressed;
    server.document(kPath, document);
    Moved moved;
    const std::string firstTop = start(server, data);
    moved.first = server.bytesSent(kPath);
    const std::string secondTop = start(server, data);
    moved.second = server.bytesSent(kPath) - moved.first;
    moved.sameStages = !firstTop.empty() && firstTop == secondTop;
    return moved;
}

void BM_ConfigurationBytes(benchmark::State& state) {
    const std::string text = documentText(static_cast<int>(state.range(0)));
    std::string pattern = (fs::temp_directory_path() / "quillmere-download-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    const fs::path root = pattern;
    int run = 0;
    for (auto _ : state) {
        const Moved now = twoStarts(text, true, root / ("now-" + std::to_string(run)));
        const Moved plain = twoStarts(text, false, root / ("plain-" + std::to_string(run++)));
        if (!now.sameStages || !plain.sameStages) {
            state.SkipWithError("a start did not reach the top screen with the same stages");
            break;
        }
        constexpr double kKilobyte = 1024.0;
        state.counters["document_kb"] = static_cast<double>(text.size()) / kKilobyte;
        state.counters["first_kb"] = static_cast<double>(now.first) / kKilobyte;
        state.counters["second_bytes"] = static_cast<double>(now.second);
        state.counters["first_x_document"] =
            static_cast<double>(now.first) / static_cast<double>(text.size());
        state.counters["plain_first_kb"] = static_cast<double>(plain.first) / kKilobyte;
        state.counters["plain_second_kb"] = static_cast<double>(plain.second) / kKilobyte;
    }
    std::error_code error;
    fs::remove_all(root, error);
}
BENCHMARK(BM_ConfigurationBytes)
    ->ArgName("large")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
