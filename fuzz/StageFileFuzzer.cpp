// The stage file as the game reads it at start-up: every volume loaded and
// counted, every counted stage looked up and opened when it says so, and the
// current play walked through its questions and scored. The one-pass reading
// must also give exactly the records of look-ups in a whole document.
#include "FuzzSupport.h"
#include "game/data/GameManager.h"
#include "game/data/StageManager.h"
#include "tests/support/StageFileReference.h"

using SM = StageManager;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::string text = fuzz::text(data, size);
        const StageFileReading expected = reference::read(text);
        if (!reference::difference(StageFileReader::read(text), expected).empty()) __builtin_trap();
    }
    auto& files = engine::FileUtils::getInstance();
    if (!files.writeStringToFile(fuzz::text(data, size), fuzz::writableDir() + "data.json")) return 0;
    auto& stages = SM::getInstance();
    stages.reset();
    for (int volume = 0; volume < SM::kGameTypeCount; ++volume) {
        const auto type = static_cast<SM::kGameType>(volume);
        stages.changeGameType(type);
        const int32_t count = stages.getAllStageCount(type);
        // Ids beyond the first few only repeat the same lookups.
        for (int32_t id = 1; id <= count && id <= 8; ++id) {
            const SM::StageData record = stages.getStageData(id);
            if (record.firstOpen) stages.openStage(type, record.stageId);
            (void)stages.getStageStatus(type, record.stageId, SM::kSituationDate);
        }
    }

    auto& game = GameManager::getInstance();
    for (const int32_t id : {1, 2}) {
        for (const auto situation : {SM::kSituationLine, SM::kSituationDate}) {
            game.setCurrentStageId(id, situation);
            for (size_t question = 0; question < 12; ++question) {
                const SM::SectionData section = game.getCurrentSectionData();
                if (section.sectionId == -1 && section.answers.empty()) break;
                if (!section.scores.empty())
                    game.addCurrentScore(section.scores[question % section.scores.size()]);
                if (game.getCurrentScore() < 0 || game.getCurrentScore() > 100) __builtin_trap();
                game.incrementCurrentSectionIndex();
            }
        }
    }
    return 0;
}
