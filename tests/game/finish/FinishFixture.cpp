/*
 * Supplies what the screen tests share: starting a play from a stage text, and reading back its
 * effects as strings and numbers. Screens are checked from outside, through the host's log of
 * calls, the audio play history and the nodes found by path. A look-up that finds nothing gives a
 * marker text, false or 0, so the test fails on its own comparison.
 */
#include "FinishFixture.h"

#include "engine/app/FrameCapture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Text.h"
#include "game/app/AppInfo.h"
#include "game/app/SoundManager.h"
#include "game/data/GameManager.h"

#include <chrono>
#include <cstdlib>
#include <thread>

// The questions have no texts or answers, which load as empty strings.
const char* const FinishFixture::kThreeQuestions =
    R"({"data_date_1": [{"stageId": 1, "charaId": 2, "gender": 1,
  "section": [{"sectionId": 1, "type": 1}, {"sectionId": 2, "type": 1}, {"sectionId": 3, "type": 1}]}]})";

// The play history belongs to a singleton, so it is cleared to keep sounds of earlier tests out of
// effectsPlayed.
FinishFixture::FinishFixture(const std::string& hostSettings) : game_(hostSettings) {
    SoundManager::getInstance().initialize();
    engine::AudioEngine::getInstance().clearPlayHistory();
    // Every rectangle served by AdMob, which the host logs.
    AppInfo::getInstance().rectangleAdIds = {kAdNetworkAdMob};
    AppInfo::getInstance().trapRectangleAdIds = {kAdNetworkAdMob};
}

// The marker is not a number: std::stof on it throws, so a call that never came also ends such a
// test.
std::string FinishFixture::lastField(const std::string& event, const std::string& field) {
    const auto all = hostField(event, field);
    return all.empty() ? "<no " + event + ">" : all.back();
}

// The file must be written first, because setGameType loads the volume and the stage is then
// chosen from it.
void FinishFixture::startPlay(const std::string& stages, int stageId, int situation) {
    game_.writeStageFile(stages);
    auto& manager = GameManager::getInstance();
    manager.setGameType(StageManager::kDate1);
    manager.setCurrentStageId(stageId, static_cast<StageManager::kSituationType>(situation));
}

std::vector<std::string> FinishFixture::hostField(const std::string& event, const std::string& field) {
    std::vector<std::string> out;
    for (const auto& entry : game_.host().log().entriesOf(event)) out.push_back(entry.field(field));
    return out;
}

size_t FinishFixture::hostCalls(const std::string& event) {
    return game_.host().log().entriesOf(event).size();
}

int FinishFixture::effectsPlayed(const std::string& file) const {
    int count = 0;
    for (const auto& record : engine::AudioEngine::getInstance().getPlayHistory()) {
        // Adds a bool, so each matching effect counts as 1.
        count += record.kind == engine::AudioEngine::PlayRecord::Kind::Effect && record.file == file;
    }
    return count;
}

std::string FinishFixture::textAt(const std::string& path) const {
    auto* text = dynamic_cast<engine::ui::Text*>(game_.findNode(path));
    return text ? text->getString() : "<missing " + path + ">";
}

bool FinishFixture::showsImage(const std::string& path, const std::string& file) const {
    auto* sprite = dynamic_cast<engine::Sprite*>(game_.findNode(path));
    // Compares texture pointers, which works because the cache hands out one texture for one file.
    return sprite && sprite->getTexture() == engine::TextureCache::getInstance().addImage(file);
}

bool FinishFixture::waitFor(const std::function<bool()>& done) {
    for (int attempt = 0; attempt < 400; ++attempt) {
        if (done()) return true;
        game_.frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Asks once more, as the last frame may have brought the result. The pauses alone come to 400
    // × 5 ms, or 2 seconds.
    return done();
}

void FinishFixture::keepFrame(const std::string& name) {
    if (const char* dir = std::getenv("QUILLMERE_SCREENSHOT_DIR")) {
        engine::FrameCapture::saveRunningScene(std::string(dir) + "/" + name + ".png");
    }
}
