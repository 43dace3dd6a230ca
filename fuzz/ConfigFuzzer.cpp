// The remote configuration's response handling, fed through the real client:
// the input is served as the configuration document from a file:// base, and
// the game then reads the stage file the handler stored.
#include "FuzzSupport.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/platform/HttpClient.h"
#include "game/app/AppInfo.h"
#include "game/data/StageManager.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace {

constexpr const char* kKey = "fuzz";

std::string documentPath() { return fuzz::writableDir() + "server/kw-json-bucket/date/" + kKey + ".json"; }

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUp();
    engine::FileUtils::getInstance().createDirectories(fuzz::writableDir() + "server/kw-json-bucket/date");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& files = engine::FileUtils::getInstance();
    if (!files.writeStringToFile(fuzz::text(data, size), documentPath())) return 0;
    auto& info = AppInfo::getInstance();
    info.reset();
    info.setConfigBase("file://" + fuzz::writableDir() + "server");

    bool done = false;
    info.initialize(kKey, [&done] { done = true; });
    // The client answers on its worker; a file never takes long to read.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done) {
        if (std::chrono::steady_clock::now() > deadline) __builtin_trap();
        engine::MainThreadQueue::getInstance().drain();
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }

    for (int pick = 0; pick < 4; ++pick) {
        const int code = info.getUseRectangleAdId();
        if (code < -1 || code > 2) __builtin_trap();
        const int trapCode = info.getUseTrapRectangleAdId();
        if (trapCode < -1 || trapCode > 2) __builtin_trap();
    }
    for (const float average : {-1.0f, 0.0f, 2.5f, 100.0f, NAN}) (void)info.getTrapTiming(average);

    auto& stages = StageManager::getInstance();
    stages.reset();
    stages.changeGameType(StageManager::kDate1);
    (void)stages.getAllStageCount(StageManager::kFriend3);
    return 0;
}
