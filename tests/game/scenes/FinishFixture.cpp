/*
 * Sets up what the finish tests share: ad settings when the fixture is built, a stage file with a
 * chosen situation, and a bounded wait that keeps frames running.
 */
#include "FinishFixture.h"

#include "game/app/AppInfo.h"
#include "game/data/GameManager.h"

#include <chrono>
#include <thread>

const char* const FinishFixture::kThreeQuestions =
    R"({"data_date_1": [{"stageId": 1, "charaId": 2, "gender": 1,
  "section": [{"sectionId": 1, "type": 1}, {"sectionId": 2, "type": 1}, {"sectionId": 3, "type": 1}]}]})";

FinishFixture::FinishFixture(const std::string& hostSettings) : ScreenTest(hostSettings) {
    // Every rectangle served by AdMob, which the host logs.
    AppInfo::getInstance().rectangleAdIds = {kAdNetworkAdMob};
    AppInfo::getInstance().trapRectangleAdIds = {kAdNetworkAdMob};
}

void FinishFixture::startPlay(const std::string& stages, int stageId, int situation) {
    // The file must be there before the volume is chosen, or the stages loaded would not be the
    // ones given.
    game_.writeStageFile(stages);
    auto& manager = GameManager::getInstance();
    manager.setGameType(StageManager::kDate1);
    manager.setCurrentStageId(stageId, static_cast<StageManager::kSituationType>(situation));
}

bool FinishFixture::waitFor(const std::function<bool()>& done) {
    // 400 rounds of 5 ms make the two seconds.
    for (int attempt = 0; attempt < 400; ++attempt) {
        if (done()) return true;
        game_.frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The last round's frame may have brought the result, so it is asked once more.
    return done();
}
