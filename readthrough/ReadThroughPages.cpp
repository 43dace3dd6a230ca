/*
 * Turns volumes with their picture paths, plus the checker's findings, into static HTML: a page
 * per volume and an index linking them. writePages sorts the findings once through placeFindings,
 * then builds each page as a single string and writes it, the index last. A page is built from the
 * outside in, volume to character to situation to question, and the levels that show findings look
 * up their own share in the same PlacedFindings, which nothing changes after the sort. Title and
 * grade helpers return plain text, and the code that joins it to markup passes it through
 * escapeHtml.
 */
#include "readthrough/ReadThroughPages.h"

#include "engine/platform/FileUtils.h"
#include "game/util/UtilString.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string_view>

namespace readthrough {

namespace {

// The text after prefix, or nothing when place does not start with it.
std::optional<std::string_view> after(std::string_view place, std::string_view prefix) {
    // substr cuts off at the end of place, so a place shorter than the prefix compares unequal
    // instead of throwing. The view returned points into place's characters, not into prefix, so
    // prefix may be a temporary.
    if (place.substr(0, prefix.size()) != prefix) return std::nullopt;
    return place.substr(prefix.size());
}

// A number at the start of text (its "#" kept apart), and the rest.
struct Numbered {
    // True for "#3" and false for "3". The number is 3 in both, so a caller that looks up an id
    // has to test this first.
    bool byPosition = false;
    int32_t number = 0;
    std::string_view rest;
};

// Splits "3 (name), section 5" into 3 and " (name), section 5". Nothing is skipped before the
// digits, so text with a leading space gives no number.
std::optional<Numbered> leadingNumber(std::string_view text) {
    Numbered out;
    if (!text.empty() && text.front() == '#') {
        out.byPosition = true;
        text.remove_prefix(1);
    }
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, out.number);
    // Covers both text without a number and a number too large for int32_t.
    if (error != std::errc()) return std::nullopt;
    out.rest = text.substr(static_cast<size_t>(at - text.data()));
    return out;
}

// Tells whether the character's part of the page has a block for this section. A finding filed
// under a section without a block would be counted by findingCount but shown nowhere.
bool holdsSection(const Character& character, int32_t sectionId) {
    for (const Situation& situation : character.situations) {
        for (const Question& question : situation.questions) {
            if (question.sectionId == sectionId) return true;
        }
    }
    return false;
}

// Places a finding that starts with a volume's data name; false when it
// names no character of the volume shown.
bool placeInCharacter(const ContentFinding& finding, std::string_view rest, const Volume& volume,
                      PlacedFindings& placed) {
    const auto stage = leadingNumber(rest);
    // A position is not a stage id, so "#3" must not be matched with stage 3. Returning false lets
    // the caller file the finding under the volume.
    if (!stage || stage->byPosition) return false;
    const auto character = std::find_if(volume.characters.begin(), volume.characters.end(),
                                        [&](const Character& c) { return c.stage.stageId == stage->number; });
    if (character == volume.characters.end()) return false;
    std::string_view tail = stage->rest;
    // The name is removed by comparing it whole, not by searching for ")", so a name that itself
    // holds brackets or a comma does not upset the parsing. If the name differs from the one
    // shown, tail stays as it is, no section is recognised and the finding goes to the character.
    if (const auto unnamed = after(tail, " (" + character->stage.name + ")")) tail = *unnamed;
    if (const auto section = after(tail, ", section ")) {
        const auto id = leadingNumber(*section);
        // A section given by position, or one that is not among the questions shown, falls through
        // to the character's list, so the finding still appears on the page.
        if (id && !id->byPosition && holdsSection(*character, id->number)) {
            placed.questions[{volume.type, stage->number, id->number}].push_back(finding);
            return true;
        }
    }
    placed.characters[{volume.type, stage->number}].push_back(finding);
    return true;
}

} // namespace

// Files a finding under the narrowest thing it can be tied to. For "data_date_1, stage 3 (name),
// section 5" the volume's name is cut off first, then ", stage ", and placeInCharacter reads the
// rest; whichever step fails decides the wider list it lands in. Within a list the findings keep
// their incoming order.
PlacedFindings placeFindings(const std::vector<ContentFinding>& findings,
                             const std::vector<Volume>& volumes) {
    PlacedFindings placed;
    for (const ContentFinding& finding : findings) {
        bool inVolume = false;
        // Goes through every volume type, not just the volumes read, so that a finding about an
        // unread volume is recognised and dropped instead of ending up among the document's.
        for (int type = 0; type < StageManager::kGameTypeCount && !inVolume; ++type) {
            const std::string name = StageManager::getDataName(static_cast<StageManager::kGameType>(type));
            const auto rest = after(finding.place, name);
            // The name must be followed by a comma or by nothing. Without this, a place starting
            // "data_date_10" would also match "data_date_1".
            if (!rest || !(rest->empty() || rest->front() == ',')) continue;
            // Set before the volume is looked up: it ends the loop and keeps the finding out of
            // the document's list even when the volume was not read.
            inVolume = true;
            const auto shown = std::find_if(volumes.begin(), volumes.end(),
                                            [type](const Volume& volume) { return volume.type == type; });
            // A volume not read has no page: its findings are not this read's.
            if (shown == volumes.end()) break;
            const auto stage = after(*rest, ", stage ");
            // Reached with no stage in the place, a stage that cannot be read, or one the volume
            // does not show: all three belong to the volume as a whole.
            if (!stage || !placeInCharacter(finding, *stage, *shown, placed))
                placed.volumes[type].push_back(finding);
        }
        if (!inVolume) placed.document.push_back(finding);
    }
    return placed;
}

// Works byte by byte on UTF-8. The bytes of a multi-byte character are all 0x80 or above, so they
// match none of the special cases and are copied unchanged, apart from the C1 controls handled
// below.
std::string escapeHtml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        // char may be signed, in which case bytes from 0x80 up would be negative and pass the test
        // for being below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        // Control characters have no place in HTML text: each shows as its
        // picture (U+2400 on, U+2421 for DEL), C1 controls as U+FFFD.
        if ((byte < 0x20 && c != '\n' && c != '\t') || byte == 0x7F) {
            // Encodes the code point as three bytes of UTF-8. For the byte 0x01 the picture is
            // 0x2401, written as E2 90 81; DEL gives 0x2421, written as E2 90 A1. A carriage
            // return is converted too, so "\r\n" shows a symbol before the line break.
            const unsigned picture = byte == 0x7F ? 0x2421 : 0x2400 + byte;
            out += static_cast<char>(0xE0 | (picture >> 12));
            out += static_cast<char>(0x80 | ((picture >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (picture & 0x3F));
            continue;
        }
        // In UTF-8 the C1 controls are the pairs C2 80 to C2 9F. Other pairs that start with C2,
        // such as C2 A0, are ordinary characters and pass through. The length test comes first so
        // that a C2 at the very end is not read past.
        if (byte == 0xC2 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) >= 0x80 &&
            static_cast<unsigned char>(text[at + 1]) <= 0x9F) {
            out += "\xEF\xBF\xBD";
            // Steps over the second byte of the pair, which would otherwise be copied alone after
            // the replacement character.
            ++at;
            continue;
        }
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        case '\n':
            out += "<br>";
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

// Gives both the name the page is written under and the link to it in the index, so the two cannot
// drift apart.
std::string volumePageName(StageManager::kGameType type) {
    return StageManager::getResourceDirName(type) + ".html";
}

namespace {

// Placed in the head of each page, so no separate style file has to go with them. The grade-0 to
// grade-2 rules are selected by the numeric value of the grade (see gradeBadge), so a change to
// those values needs a change here.
constexpr const char* kStyle = R"(<style>
body { font-family: sans-serif; margin: 1.5em; color: #222; background: #faf8f5; }
h1 { font-size: 1.5em; } h2 { margin-top: 2em; border-bottom: 2px solid #c9b8a8; }
h3 { margin: 1.2em 0 .4em; color: #6a4a3a; }
nav a { margin-right: 1em; }
.meta { color: #555; margin: .2em 0; }
.question { display: flex; gap: 1.2em; align-items: flex-start; margin: .8em 0; padding: .6em;
            background: #fff; border: 1px solid #e4dcd4; border-radius: 6px; }
.pictures { display: flex; gap: .4em; flex: none; }
figure { margin: 0; text-align: center; font-size: .8em; }
figure img { width: 150px; border: 1px solid #ccc; display: block; }
.texts { min-width: 20em; }
.texts ol { padding-left: 1.4em; }
.grade { font-weight: bold; padding: 0 .4em; border-radius: 3px; color: #fff; }
.grade-2 { background: #d0457a; } .grade-1 { background: #4a7fc0; } .grade-0 { background: #777; }
.grade-other { background: #b0651a; }
.findings { margin: .4em 0; padding: .4em .8em; background: #fff3f0; border-left: 4px solid #c0392b; }
.findings li.warning { color: #8a6d00; }
.findings.none { background: #f0f7f0; border-left-color: #3a9a4a; }
.note { color: #b03a2e; }
.reaction { color: #8a5a70; }
.missing { color: #999; font-style: italic; }
.closings { margin: .4em 0 1em; padding: .4em .8em; background: #fff; border: 1px solid #e4dcd4; }
.closings ul { margin: .2em 0; }
table { border-collapse: collapse; } td, th { border: 1px solid #ccc; padding: .3em .7em; }
</style>
)";

// Leaves body and html open; the page functions close them at their end. The title is expected
// unescaped.
std::string head(const std::string& title) {
    return "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
           escapeHtml(title) + "</title>\n" + kStyle + "</head>\n<body>\n";
}

std::string gradeName(StageManager::kScore grade) {
    switch (grade) {
    case StageManager::kScoreGood:
        return "good";
    case StageManager::kScoreNormal:
        return "normal";
    case StageManager::kScoreBad:
        return "bad";
    // Reached when the document holds a grade outside the three known ones: 7 is shown as "grade
    // 7", so an odd value stays visible.
    default:
        return "grade " + std::to_string(grade);
    }
}

std::string gradeBadge(StageManager::kScore grade) {
    // The range test relies on bad and good being the lowest and highest of the three grades.
    // Anything outside it takes the grade-other colour.
    const bool known = grade >= StageManager::kScoreBad && grade <= StageManager::kScoreGood;
    const std::string kind = known ? std::to_string(grade) : "other";
    return "<span class=\"grade grade-" + kind + "\">" + escapeHtml(gradeName(grade)) + "</span>";
}

// Accepts null, which is what found returns when nothing was filed under a key. sayNone chooses
// between stating that there are no findings, as for questions and the document, and leaving the
// place empty, as for characters and volumes.
std::string findingList(const std::vector<ContentFinding>* findings, bool sayNone) {
    if (!findings || findings->empty()) {
        return sayNone ? "<div class=\"findings none\">the checker finds nothing here</div>\n" : "";
    }
    std::string html = "<ul class=\"findings\">\n";
    for (const ContentFinding& finding : *findings) {
        const std::string kind = finding.warning ? "warning" : "problem";
        html += "<li class=\"" + kind + "\">" + escapeHtml(finding.toString()) + "</li>\n";
    }
    return html + "</ul>\n";
}

// Looks up without inserting, since the maps are const here. The pointer leads into the map and is
// valid only as long as the map is.
template <class Map, class Key>
const std::vector<ContentFinding>* found(const Map& map, const Key& key) {
    const auto at = map.find(key);
    return at == map.end() ? nullptr : &at->second;
}

std::string figure(const std::string& picture, const std::string& caption) {
    // A picture that was not taken leaves its caption in place, so the gap can be seen and the
    // other figures keep their order.
    if (picture.empty())
        return "<figure><figcaption>" + escapeHtml(caption) + " (no picture)</figcaption></figure>";
    const std::string source = escapeHtml(picture);
    return "<figure><a href=\"" + source + "\"><img loading=\"lazy\" src=\"" + source + "\" alt=\"" +
           escapeHtml(caption) + "\"></a><figcaption>" + escapeHtml(caption) + "</figcaption></figure>";
}

// The situation type is part of the id because question numbers start from 1 and can repeat
// between a character's situations. Question 2 in situation type 1 of stage 3 gets "s3-1-q2".
std::string questionAnchor(const Character& character, const Situation& situation, const Question& question) {
    return "s" + std::to_string(character.stage.stageId) + "-" + std::to_string(situation.type) + "-q" +
           std::to_string(question.number);
}

// Lays out the pictures on the left and the texts on the right. The anchor uses the question's
// number, but its findings are looked up by section id, the only one of the two that a finding's
// place carries.
std::string questionBlock(const Volume& volume, const Character& character, const Situation& situation,
                          const Question& question, const PlacedFindings& placed) {
    std::string html =
        "<div class=\"question\" id=\"" + questionAnchor(character, situation, question) + "\">\n";
    html +=
        "<div class=\"pictures\">" + figure(question.picture, "question " + std::to_string(question.number));
    // Captions count from 1 in the order of the answers, which is also the order of the numbered
    // list below, so "answer 2" is item 2 there.
    for (size_t i = 0; i < question.answers.size(); ++i) {
        const Answer& answer = question.answers[i];
        html += figure(answer.picture, "answer " + std::to_string(i + 1) + ": " + gradeName(answer.grade));
    }
    html += "</div>\n<div class=\"texts\">\n<p><b>Q" + std::to_string(question.number) + "</b> (section " +
            std::to_string(question.sectionId) + ") " + escapeHtml(question.text) + "</p>\n<ol>\n";
    for (const Answer& answer : question.answers) {
        html += "<li>" + gradeBadge(answer.grade) + " " + escapeHtml(answer.text);
        // A missing reply is shown as missing: the result screen then shows the grade's picture alone.
        html += answer.reaction.empty()
                    ? "<br><span class=\"reaction missing\">(no reply)</span>"
                    : "<br><span class=\"reaction\">→ " + escapeHtml(answer.reaction) + "</span>";
        html += "</li>\n";
    }
    html += "</ol>\n";
    if (!question.note.empty()) html += "<p class=\"note\">" + escapeHtml(question.note) + "</p>\n";
    // Says so when there are no findings, so each question shows a result either way.
    html +=
        findingList(found(placed.questions, PlacedFindings::QuestionKey{volume.type, character.stage.stageId,
                                                                        question.sectionId}),
                    true);
    return html + "</div>\n</div>\n";
}

// What the character says at the end of the situation, for each score band
// as the finish screen picks it ("(none)" where the document has no line).
std::string closingLines(const StageManager::StageData& stage, StageManager::kSituationType situation) {
    // The situation's value is used as an index below, so any type other than these two has to
    // leave here.
    if (situation != StageManager::kSituationLine && situation != StageManager::kSituationDate) return "";
    // Labels in the order of kScoreBand: the loop uses one band number for the label, the line and
    // the key.
    static constexpr const char* kBands[StageManager::kBandCount] = {"70 points or more", "40 to 69",
                                                                     "under 40"};
    // The types count from 1 and the array from 0, hence the subtraction.
    const auto& lines = stage.closings[static_cast<size_t>(situation - 1)];
    std::string html = "<div class=\"closings\"><b>closing lines</b>\n<ul>\n";
    for (size_t band = 0; band < lines.size(); ++band) {
        const auto key = static_cast<StageManager::kScoreBand>(band);
        html += "<li title=\"" + escapeHtml(StageManager::closingKey(situation, key)) + "\">" + kBands[band] +
                ": " +
                (lines[band].empty() ? std::string("<span class=\"missing\">(none)</span>")
                                     : escapeHtml(lines[band])) +
                "</li>\n";
    }
    return html + "</ul>\n</div>\n";
}

std::string characterTitle(const StageManager::StageData& stage) {
    return std::to_string(stage.stageId) + ". " + stage.name + " (" + std::to_string(stage.age) + ")";
}

// The id given here is the target of the links at the top of the volume's page. Findings about the
// character as a whole come before the situations, and those tied to a section appear inside their
// question's block.
std::string characterSection(const Volume& volume, const Character& character, const PlacedFindings& placed) {
    const StageManager::StageData& stage = character.stage;
    std::string html = "<section id=\"s" + std::to_string(stage.stageId) + "\">\n<h2>" +
                       escapeHtml(characterTitle(stage)) + "</h2>\n";
    // Only the value 2 shows as female; every other value shows as male.
    html += "<p class=\"meta\">" + std::string(stage.gender == 2 ? "female" : "male") + " · " +
            escapeHtml(stage.job) + (stage.firstOpen ? " · open from the start" : "") + "</p>\n";
    html += "<p class=\"meta\">" + escapeHtml(stage.personality) + "</p>\n";
    html += "<p>" + escapeHtml(stage.profile) + "</p>\n";
    html += findingList(found(placed.characters, PlacedFindings::CharacterKey{volume.type, stage.stageId}),
                        false);
    for (const Situation& situation : character.situations) {
        const size_t count = situation.questions.size();
        html += "<h3>" + std::string(situationName(situation.type)) + " (" + std::to_string(count) +
                (count == 1 ? " question" : " questions") + ")</h3>\n";
        if (!situation.card.empty())
            html += "<div class=\"pictures\">" + figure(situation.card, "title card") + "</div>\n";
        for (const Question& question : situation.questions) {
            html += questionBlock(volume, character, situation, question, placed);
        }
        html += closingLines(stage, situation.type);
    }
    return html + "</section>\n";
}

size_t questionCount(const Volume& volume) {
    size_t count = 0;
    for (const Character& character : volume.characters) {
        for (const Situation& situation : character.situations) count += situation.questions.size();
    }
    return count;
}

// Each finding sits in exactly one list, so adding the lists counts none twice. With 1 for the
// volume, 2 for its characters and 3 for its questions the index shows 6. The first part of both
// kinds of key is the volume, which is why the same test serves both loops.
size_t findingCount(const Volume& volume, const PlacedFindings& placed) {
    size_t count = 0;
    if (const auto* own = found(placed.volumes, static_cast<int>(volume.type))) count += own->size();
    for (const auto& [key, list] : placed.characters)
        count += std::get<0>(key) == volume.type ? list.size() : 0;
    for (const auto& [key, list] : placed.questions)
        count += std::get<0>(key) == volume.type ? list.size() : 0;
    return count;
}

std::string volumeTitle(const Volume& volume) {
    return StageManager::getResourceDirName(volume.type) + " (" + StageManager::getDataName(volume.type) +
           ")";
}

// Puts the page together from the top: links, counts, the checker's summary, findings about the
// volume as a whole, then the characters in the order they hold in the volume.
std::string volumePage(const Volume& volume, const PlacedFindings& placed) {
    std::string html = head("read-through: " + volumeTitle(volume));
    html += "<nav><a href=\"index.html\">all volumes</a></nav>\n<h1>" + escapeHtml(volumeTitle(volume)) +
            "</h1>\n";
    html += "<p>" + std::to_string(volume.characters.size()) + " characters, " +
            std::to_string(questionCount(volume)) + " questions.</p>\n<nav>";
    for (const Character& character : volume.characters) {
        // Must match the id that characterSection writes, "s3" for stage 3.
        html += "<a href=\"#s" + std::to_string(character.stage.stageId) + "\">" +
                escapeHtml(characterTitle(character.stage)) + "</a> ";
    }
    html += "</nav>\n";
    if (!volume.summary.empty()) {
        html += "<h2>Summary</h2>\n<ul class=\"summary\">\n";
        for (const std::string& line : volume.summary) html += "<li>" + escapeHtml(line) + "</li>\n";
        html += "</ul>\n";
    }
    html += findingList(found(placed.volumes, static_cast<int>(volume.type)), false);
    for (const Character& character : volume.characters) html += characterSection(volume, character, placed);
    return html + "</body>\n</html>\n";
}

// The table's counts leave out the document's findings, which have their own list below it.
std::string indexPage(const std::vector<Volume>& volumes, const PlacedFindings& placed,
                      const PagesInfo& info) {
    std::string html = head("read-through");
    html += "<h1>Read-through</h1>\n<p>Stages of " + escapeHtml(info.documentName) +
            ", every question as the " +
            "play screen shows it and every answer's reaction as the result screen shows it.</p>\n";
    html += "<p>" +
            UtilString::format("%zu picture files, taken in %.1f s.", info.pictureFiles, info.seconds) +
            "</p>\n";
    html += "<table>\n<tr><th>volume</th><th>characters</th><th>questions</th><th>findings</th></tr>\n";
    for (const Volume& volume : volumes) {
        html += "<tr><td><a href=\"" + volumePageName(volume.type) + "\">" + escapeHtml(volumeTitle(volume)) +
                "</a></td><td>" + std::to_string(volume.characters.size()) + "</td><td>" +
                std::to_string(questionCount(volume)) + "</td><td>" +
                std::to_string(findingCount(volume, placed)) + "</td></tr>\n";
    }
    html += "</table>\n<h2>Findings outside the volumes</h2>\n" + findingList(&placed.document, true);
    return html + "</body>\n</html>\n";
}

// error is set only on failure and otherwise keeps what the caller had in it.
bool writePage(const std::string& path, const std::string& html, std::string& error) {
    if (engine::FileUtils::getInstance().writeStringToFile(html, path)) return true;
    error = "cannot write " + path;
    return false;
}

} // namespace

// Stops at the first page that cannot be written, leaving the earlier ones on disk. The index
// comes last, so it is written only after every page it links to.
bool writePages(const std::string& dir, const std::vector<Volume>& volumes,
                const std::vector<ContentFinding>& findings, const PagesInfo& info, std::string& error) {
    const PlacedFindings placed = placeFindings(findings, volumes);
    for (const Volume& volume : volumes) {
        if (!writePage(dir + "/" + volumePageName(volume.type), volumePage(volume, placed), error))
            return false;
    }
    return writePage(dir + "/index.html", indexPage(volumes, placed, info), error);
}

} // namespace readthrough
