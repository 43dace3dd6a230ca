/*
 * Generates a stage file as JSON text: character() builds a stage with two question() sections,
 * and volumeDocument() fills one volume with count of them. All values derive from the ids, so
 * equal arguments give equal text. The values share the document's allocator and must not outlive
 * it.
 */
#include "VolumeDocument.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace {

using rapidjson::Value;

// The pictures of characters 1 to 48 are drawn; ids past them reuse them.
constexpr int kDrawnCharacters = 48;

// Copies the characters into the allocator, so temporary strings may be passed.
Value text(const std::string& value, rapidjson::Document::AllocatorType& allocator) {
    return Value(value.c_str(), static_cast<rapidjson::SizeType>(value.size()), allocator);
}

Value question(int sectionId, int type, rapidjson::Document::AllocatorType& allocator) {
    Value section(rapidjson::kObjectType);
    section.AddMember("sectionId", sectionId, allocator);
    section.AddMember("type", type, allocator);
    section.AddMember("bg", text(type == StageManager::kSituationLine ? "chat.png" : "cafe.png", allocator),
                      allocator);
    section.AddMember("text_question", text("質問" + std::to_string(sectionId), allocator), allocator);
    // Answer 1 scores 2, answer 2 scores 1, and answers 3 and 4 score 0.
    const int grades[] = {2, 1, 0, 0};
    for (int i = 1; i <= 4; ++i) {
        const std::string n = std::to_string(i);
        section.AddMember(text("text_answer_" + n, allocator), text("答え" + n, allocator), allocator);
        section.AddMember(text("score" + n, allocator), Value(grades[i - 1]), allocator);
    }
    return section;
}

Value character(int id, rapidjson::Document::AllocatorType& allocator) {
    Value stage(rapidjson::kObjectType);
    stage.AddMember("stageId", id, allocator);
    // Shifting to zero before the remainder keeps the result within 1 to 48: id 48 gives 48, id 49
    // gives 1.
    stage.AddMember("charaId", (id - 1) % kDrawnCharacters + 1, allocator);
    stage.AddMember("first_open", id <= 2 ? 1 : 0, allocator);
    stage.AddMember("name", text("名前" + std::to_string(id), allocator), allocator);
    stage.AddMember("gender", id % 2 == 1 ? 1 : 2, allocator);
    // Runs from 20 to 29: id 9 gives 29, id 10 gives 20.
    stage.AddMember("age", 20 + id % 10, allocator);
    stage.AddMember("job", text("仕事", allocator), allocator);
    stage.AddMember("personality", text("明るい", allocator), allocator);
    stage.AddMember("profile", text("紹介文" + std::to_string(id), allocator), allocator);
    Value sections(rapidjson::kArrayType);
    // PushBack and AddMember move their value, so sections is empty once it has been added to
    // stage.
    sections.PushBack(question(1, StageManager::kSituationLine, allocator), allocator);
    sections.PushBack(question(2, StageManager::kSituationDate, allocator), allocator);
    stage.AddMember("section", sections, allocator);
    return stage;
}

} // namespace

std::string volumeDocument(int count, StageManager::kGameType volume, const std::string& base) {
    rapidjson::Document document;
    document.Parse(base.c_str());
    // A base that fails to parse, or whose root is no object, is replaced by an empty object.
    if (!document.IsObject()) document.SetObject();
    auto& allocator = document.GetAllocator();
    for (int type = 0; type < StageManager::kGameTypeCount; ++type) {
        const std::string name = StageManager::getDataName(static_cast<StageManager::kGameType>(type));
        Value stages(rapidjson::kArrayType);
        // The other named volumes become empty arrays, even if base had stages in them; members of
        // base under other names stay. A count of 0 leaves this volume empty too.
        if (type == volume) {
            for (int id = 1; id <= count; ++id) stages.PushBack(character(id, allocator), allocator);
        }
        // AddMember does not look for an existing name, so without the removal the key would
        // appear twice.
        document.RemoveMember(name.c_str());
        document.AddMember(text(name, allocator), stages, allocator);
    }
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> writer(out);
    document.Accept(writer);
    return std::string(out.GetString(), out.GetSize());
}
