// The stage file as the game reads it at start-up: every volume loaded and
// counted, every counted stage looked up and opened when it says so, and the
// current play walked through its questions and scored. The one-pass reading
// must also give exactly the records of look-ups in a whole document, and
// the quick scan that splits a large file into parts must find the members
// a reading of the whole finds.
#include "FuzzSupport.h"
#include "game/data/GameManager.h"
#include "game/data/JsonRootScan.h"
#include "game/data/StageManager.h"
#include "tests/support/StageFileReference.h"

#include <rapidjson/document.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

using SM = StageManager;

namespace {

// As text: rapidjson's == finds members by name, so an object naming one twice differs from itself.
std::string written(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// When the whole text is a JSON object, the scan finds each of its members,
// in order, each value exactly where a reading of it alone reads the same
// value; it may refuse only a text with an escape somewhere (a key written
// with one). What it finds always lies in the text, in order.
// A byte-order mark in front is skipped first, as the game's reader does.
void checkRootScan(const std::string& file) {
    const std::string_view text = withoutByteOrderMark(file);
    const auto members = scanJsonRoot(text);
    size_t after = 0;
    for (const JsonRootMember& member : members ? *members : std::vector<JsonRootMember>{}) {
        if (member.begin < after || member.end <= member.begin || member.end > text.size()) __builtin_trap();
        after = member.end;
    }
    // Read as bytes: rapidjson's Parse() would skip a byte-order mark, even one cut short.
    rapidjson::Document whole;
    rapidjson::MemoryStream bytes(text.data(), text.size());
    whole.ParseStream<rapidjson::kParseIterativeFlag>(bytes);
    // A zero byte ends a reading of the whole early; the reader's own test covers that.
    if (whole.HasParseError() || !whole.IsObject() || text.find('\0') != std::string_view::npos) return;
    if (!members && text.find('\\') != std::string_view::npos) return;
    if (!members || members->size() != whole.MemberCount()) __builtin_trap();
    // By index: rapidjson's member iterators compare ambiguously in C++20.
    for (rapidjson::SizeType index = 0; index < whole.MemberCount(); ++index) {
        const auto& member = whole.MemberBegin()[index];
        const JsonRootMember& found = (*members)[index];
        if (found.key != std::string_view(member.name.GetString(), member.name.GetStringLength()))
            __builtin_trap();
        rapidjson::MemoryStream stream(text.data() + found.begin, found.end - found.begin);
        rapidjson::Document alone;
        alone.ParseStream<rapidjson::kParseIterativeFlag | rapidjson::kParseStopWhenDoneFlag>(stream);
        if (alone.HasParseError() || stream.Tell() != found.end - found.begin ||
            written(alone) != written(member.value))
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::string text = fuzz::text(data, size);
        const StageFileReading expected = reference::read(text);
        checkRootScan(text);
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
