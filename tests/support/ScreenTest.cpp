/*
 * Gives screen tests their queries: node look-ups go through the game harness, sound counts
 * through the audio engine's play history, and host queries through the harness's log. The history
 * belongs to a singleton shared between tests, so the constructor empties it.
 */
#include "ScreenTest.h"

#include "engine/app/FrameCapture.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Text.h"
#include "game/app/SoundManager.h"

#include <cstdlib>

ScreenTest::ScreenTest(const std::string& hostSettings) : game_(hostSettings) {
    SoundManager::getInstance().initialize();
    // Cleared last, after the harness is built and the sounds are set up, so counts start at zero
    // for the test body.
    engine::AudioEngine::getInstance().clearPlayHistory();
}

std::string ScreenTest::textAt(const std::string& path) const {
    // The cast gives null for a missing node and for one of another type, so both yield the
    // placeholder.
    auto* text = dynamic_cast<engine::ui::Text*>(game_.findNode(path));
    return text ? text->getString() : "<missing " + path + ">";
}

bool ScreenTest::showsImage(const std::string& path, const std::string& file) const {
    auto* sprite = dynamic_cast<engine::Sprite*>(game_.findNode(path));
    // Compares textures through the cache, not file names.
    return sprite && sprite->getTexture() == engine::TextureCache::getInstance().addImage(file);
}

int ScreenTest::effectsPlayed(const std::string& file) {
    int count = 0;
    for (const auto& record : engine::AudioEngine::getInstance().getPlayHistory()) {
        count += record.kind == engine::AudioEngine::PlayRecord::Kind::Effect && record.file == file;
    }
    return count;
}

std::vector<std::string> ScreenTest::hostField(const std::string& event, const std::string& field) {
    std::vector<std::string> out;
    for (const auto& entry : game_.host().log().entriesOf(event)) out.push_back(entry.field(field));
    return out;
}

std::string ScreenTest::lastField(const std::string& event, const std::string& field) {
    const auto all = hostField(event, field);
    return all.empty() ? "<no " + event + ">" : all.back();
}

size_t ScreenTest::hostCalls(const std::string& event) { return game_.host().log().entriesOf(event).size(); }

void ScreenTest::keepFrame(const std::string& name) {
    // Without the variable no frame is saved.
    if (const char* dir = std::getenv("QUILLMERE_SCREENSHOT_DIR")) {
        engine::FrameCapture::saveRunningScene(std::string(dir) + "/" + name + ".png");
    }
}
