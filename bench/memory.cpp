// Memory over a long session: the peak resident memory of `--autoplay 80`
// against its anchor, the peak of `--autoplay 5` (same seed, each on a fresh
// data directory, in the same run), and the picture memory the texture
// cache holds once each screen of the long run has settled (the program's
// `--report-memory` lines), printed screen by screen after the results.
#include "ProgramRun.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct ScreenMemory {
    std::string screen;
    double picturesMegabytes = 0; // decoded copies and uploads
    double residentMegabytes = 0;
};

// "memory <screen> textures N decoded_mb D uploaded_mb U rss_mb R"
std::vector<ScreenMemory> screensOf(const std::string& out) {
    std::vector<ScreenMemory> screens;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("memory ", 0) != 0) continue;
        std::istringstream words(line);
        std::string word, screen;
        double decoded = 0, uploaded = 0, resident = 0;
        size_t textures = 0;
        words >> word >> screen >> word >> textures >> word >> decoded >> word >> uploaded >> word >>
            resident;
        if (words) screens.push_back({screen, decoded + uploaded, resident});
    }
    return screens;
}

bench::ProgramRun autoplay(const fs::path& root, int situations, bool report) {
    const fs::path data = root / ("data-" + std::to_string(situations));
    std::vector<std::string> arguments = {
        bench::buildProgram("quillmere"), "--headless", "--data-dir", data.string(), "--autoplay",
        std::to_string(situations),       "--seed",     "1"};
    if (report) arguments.push_back("--report-memory");
    return bench::runProgram(arguments, "autoplay: ");
}

void BM_LongSessionMemory(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "quillmere-memory-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    const fs::path root = pattern;
    std::vector<ScreenMemory> screens;
    for (auto _ : state) {
        const bench::ProgramRun shortRun = autoplay(root, 5, false);
        const bench::ProgramRun longRun = autoplay(root, 80, true);
        if (!shortRun.ok || !longRun.ok) {
            state.SkipWithError("an autoplay run failed");
            break;
        }
        screens = screensOf(longRun.out);
        state.counters["peak_5_mb"] = shortRun.peakMegabytes;
        state.counters["peak_80_mb"] = longRun.peakMegabytes;
        state.counters["peak_80_x_5"] = longRun.peakMegabytes / shortRun.peakMegabytes;
    }
    double most = 0;
    for (const ScreenMemory& screen : screens) most = std::max(most, screen.picturesMegabytes);
    state.counters["screens"] = static_cast<double>(screens.size());
    state.counters["pictures_max_mb"] = most;
    state.counters["pictures_last_mb"] = screens.empty() ? 0 : screens.back().picturesMegabytes;
    std::printf("pictures held after each screen of --autoplay 80 --seed 1 (MB, resident MB):\n");
    for (size_t i = 0; i < screens.size(); ++i) {
        std::printf("%4zu %-13s %6.1f %6.1f\n", i + 1, screens[i].screen.c_str(),
                    screens[i].picturesMegabytes, screens[i].residentMegabytes);
    }
    std::error_code error;
    fs::remove_all(root, error);
}
BENCHMARK(BM_LongSessionMemory)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
