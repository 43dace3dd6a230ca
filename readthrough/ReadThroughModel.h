#pragma once

#include "game/data/StageManager.h"

#include <string>
#include <vector>

// What a read-through shows of the content: every question of every
// situation of every character of the volumes read, with the pictures taken
// of it (paths relative to the read-through's directory).
namespace readthrough {

struct Answer {
    std::string text;
    StageManager::kScore grade = StageManager::kScoreBad;
    // The result screen for this answer: its grade, and the character's
    // reply when the document has one.
    std::string picture;
    std::string reaction; // "" for none
};

struct Question {
    int number = 0; // from 1, as the play screen counts
    int32_t sectionId = 0;
    std::string text;
    // The play screen with the question and its four answers.
    std::string picture;
    std::vector<Answer> answers;
    // What kept a picture from being taken as it should ("" when nothing did).
    std::string note;
};

struct Situation {
    StageManager::kSituationType type = StageManager::kSituationLine;
    // The title card that opens the situation's first question.
    std::string card;
    std::vector<Question> questions;
};

struct Character {
    StageManager::StageData stage; // its sections are in situations
    std::vector<Situation> situations;
};

struct Volume {
    StageManager::kGameType type = StageManager::kDate1;
    std::vector<Character> characters;
    // The checker's summary of the volume, a line each.
    std::vector<std::string> summary;
};

// "phone chat" or "date".
inline const char* situationName(StageManager::kSituationType type) {
    return type == StageManager::kSituationLine ? "phone chat" : "date";
}

} // namespace readthrough
