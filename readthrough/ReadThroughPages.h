#pragma once

#include "contentcheck/ContentFinding.h"
#include "readthrough/ReadThroughModel.h"

#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace readthrough {

// The checker's findings sorted by what they concern, by their places
// ("data_date_1, stage 3 (name), section 5"): a question shown, a
// character shown, a volume read, or the document (everything else).
struct PlacedFindings {
    using CharacterKey = std::pair<int, int32_t>;          // volume, stage id
    using QuestionKey = std::tuple<int, int32_t, int32_t>; // volume, stage id, section id

    std::vector<ContentFinding> document;
    std::map<int, std::vector<ContentFinding>> volumes;
    std::map<CharacterKey, std::vector<ContentFinding>> characters;
    std::map<QuestionKey, std::vector<ContentFinding>> questions;
};

PlacedFindings placeFindings(const std::vector<ContentFinding>& findings, const std::vector<Volume>& volumes);

// Text for HTML: & < > " and ' as entities, line breaks as <br>, every other
// control character but the tab as its picture (a NUL as U+2400, DEL as
// U+2421; U+0080 to U+009F as U+FFFD).
std::string escapeHtml(const std::string& text);

// The page of a volume, relative to the read-through's directory.
std::string volumePageName(StageManager::kGameType type);

struct PagesInfo {
    std::string documentName; // where the stages came from
    double seconds = 0;       // how long the pictures took
    size_t pictureFiles = 0;
};

// Writes index.html (the volumes, and the findings that concern no volume
// read) and one page per volume into dir. False when a page cannot be
// written (error says which).
bool writePages(const std::string& dir, const std::vector<Volume>& volumes,
                const std::vector<ContentFinding>& findings, const PagesInfo& info, std::string& error);

} // namespace readthrough
