/*
 * Builds a whole RapidJSON document in read(), turns the elements of its volume arrays into
 * records with stage(), and offers difference() to compare two readings. Missing or mistyped
 * members leave defaults instead of failing, while a syntax error or trailing text leaves parsed
 * false. Section parsing and key names come from StageManager, so those parts are shared with the
 * game and not checked independently.
 */
#pragma once

// The stage file's records made the plain way, from a document of the whole
// file with member look-ups: what the one-pass reader must give for any text.
#include "game/data/StageFileReader.h"
#include "game/data/StageManager.h"

#include <rapidjson/document.h>

#include <string>

namespace reference {

// Leaves out untouched when the member is missing or not a 32-bit integer, so the caller's default
// stands; 1.0 and 2147483648 both count as not an integer.
inline bool readInt(const rapidjson::Value& object, const char* key, int32_t& out) {
    const auto member = object.FindMember(key);
    if (member == object.MemberEnd() || !member->value.IsInt()) return false;
    out = member->value.GetInt();
    return true;
}

inline std::string readString(const rapidjson::Value& object, const char* key) {
    const auto member = object.FindMember(key);
    if (member == object.MemberEnd() || !member->value.IsString()) return {};
    return std::string(member->value.GetString(), member->value.GetStringLength());
}

inline StageManager::StageData stage(const rapidjson::Value& element) {
    StageManager::StageData stage;
    // An element that is no object still yields a default record, so records keep the positions of
    // their elements in the array.
    if (!element.IsObject()) return stage;
    readInt(element, "stageId", stage.stageId);
    readInt(element, "charaId", stage.charaId);
    int32_t firstOpen = 0;
    // Just the integer 1 opens a stage; true, 2 or a missing member leave it closed.
    stage.firstOpen = readInt(element, "first_open", firstOpen) && firstOpen == 1;
    stage.name = readString(element, "name");
    stage.profile = readString(element, "profile");
    readInt(element, "gender", stage.gender);
    readInt(element, "age", stage.age);
    stage.job = readString(element, "job");
    stage.personality = readString(element, "personality");
    // Needs charaId, so that must have been read by now.
    stage.sections = StageManager::parseSectionData(element, stage.charaId);
    for (const auto situation : {StageManager::kSituationLine, StageManager::kSituationDate}) {
        for (const auto band : {StageManager::kBandHigh, StageManager::kBandMiddle, StageManager::kBandLow}) {
            // Situations count from 1 and are shifted to index from 0; bands serve as indexes as
            // they are.
            stage.closings[static_cast<size_t>(situation - 1)][static_cast<size_t>(band)] =
                readString(element, StageManager::closingKey(situation, band).c_str());
        }
    }
    return stage;
}

// The reading of text (a whole JSON document, strictly: nothing after it).
inline StageFileReading read(const std::string& text) {
    StageFileReading reading;
    rapidjson::Document document;
    // A byte-order mark in front is none of the value's.
    const size_t start = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    rapidjson::StringStream stream(text.c_str() + start);
    // The iterative parser keeps deep nesting off the call stack. Stopping when done leaves
    // whatever follows the value to the loop below.
    document.ParseStream<rapidjson::kParseIterativeFlag | rapidjson::kParseStopWhenDoneFlag>(stream);
    if (document.HasParseError()) return reading;
    // Tell() counts from the stream's start, so the mark's length is added back. For a mark
    // followed by "{} x", start is 3 and Tell() 2: the space at 5 passes, the x at 6 rejects the
    // text. Going by text.size() also catches a NUL character after the value.
    for (size_t at = start + stream.Tell(); at < text.size(); ++at) {
        const char c = text[at];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return reading;
    }
    reading.parsed = true;
    reading.rootIsObject = document.IsObject();
    if (!document.IsObject()) return reading;
    const rapidjson::Value& root = document;
    for (size_t slot = 0; slot < StageFileReading::kSlots; ++slot) {
        const std::string name = slot < static_cast<size_t>(StageManager::kGameTypeCount)
                                     ? StageManager::getDataName(static_cast<StageManager::kGameType>(slot))
                                     : "";
        const auto member = root.FindMember(name.c_str());
        if (member == root.MemberEnd() || !member->value.IsArray()) continue;
        // Set for an empty array too, which tells an empty list from a missing one. Arrays in
        // slots 0 and 2 give 1 | 4 = 5.
        if (slot < static_cast<size_t>(StageManager::kGameTypeCount)) reading.stageLists |= 1u << slot;
        for (const auto& element : member->value.GetArray()) reading.volumes[slot].push_back(stage(element));
    }
    return reading;
}

inline bool sameSections(const StageManager::SectionMap& a, const StageManager::SectionMap& b) {
    // With equal sizes, finding each key of a in b proves that the key sets match. Order within a
    // list counts.
    if (a.size() != b.size()) return false;
    for (const auto& [type, list] : a) {
        const auto other = b.find(type);
        if (other == b.end() || other->second.size() != list.size()) return false;
        for (size_t i = 0; i < list.size(); ++i) {
            const auto& x = list[i];
            const auto& y = other->second[i];
            if (x.sectionId != y.sectionId || x.type != y.type || x.imagePath != y.imagePath ||
                x.bg != y.bg || x.question != y.question || x.answers != y.answers || x.scores != y.scores ||
                x.reactions != y.reactions) {
                return false;
            }
        }
    }
    return true;
}

// Compares field by field, so a field added to StageData goes unnoticed until it is listed here.
inline bool sameStage(const StageManager::StageData& a, const StageManager::StageData& b) {
    return a.stageId == b.stageId && a.charaId == b.charaId && a.firstOpen == b.firstOpen &&
           a.name == b.name && a.profile == b.profile && a.gender == b.gender && a.age == b.age &&
           a.job == b.job && a.personality == b.personality && a.closings == b.closings &&
           sameSections(a.sections, b.sections);
}

// "" when both readings hold the same; else what differs first.
inline std::string difference(const StageFileReading& a, const StageFileReading& b) {
    if (a.parsed != b.parsed) return "parsed";
    // Two failed readings count as equal, whatever their other fields hold.
    if (!a.parsed) return "";
    if (a.rootIsObject != b.rootIsObject) return "root";
    if (a.stageLists != b.stageLists) return "stage lists";
    for (size_t slot = 0; slot < StageFileReading::kSlots; ++slot) {
        // Checked before the loop so that i is valid in both lists.
        if (a.volumes[slot].size() != b.volumes[slot].size()) return "count of slot " + std::to_string(slot);
        for (size_t i = 0; i < a.volumes[slot].size(); ++i) {
            if (!sameStage(a.volumes[slot][i], b.volumes[slot][i])) {
                return "stage " + std::to_string(i) + " of slot " + std::to_string(slot);
            }
        }
    }
    return "";
}

} // namespace reference
