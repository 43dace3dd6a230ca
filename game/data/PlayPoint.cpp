/*
 * Turns a text such as "2:14:1:3" into a point of the content and back, and says in words why a
 * point cannot be played. Parsing checks only the form and the fixed ranges; whether the stage and
 * question exist is settled by describeMissing, which needs the volume's records and looks the
 * stage up through findStage. No state is kept between calls.
 */
#include "game/data/PlayPoint.h"

#include <algorithm>
#include <charconv>
#include <set>

namespace {

// The pieces of text between colons.
std::vector<std::string_view> splitAtColons(std::string_view text) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (size_t colon = text.find(':'); colon != std::string_view::npos; colon = text.find(':', start)) {
        pieces.push_back(text.substr(start, colon - start));
        start = colon + 1;
    }
    // What follows the last colon is a piece even when it is empty, so there is one piece more
    // than there are colons: "1:2:" gives "1", "2" and "".
    pieces.push_back(text.substr(start));
    return pieces;
}

// A whole decimal number (a sign allowed) that fits 32 bits.
std::optional<int32_t> wholeNumber(std::string_view text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // from_chars stops quietly at the first character that is no digit, so "12x" yields 12 and
    // only the comparison with end rejects it. It takes a minus but no plus and no leading blanks;
    // a number beyond 32 bits sets error.
    if (text.empty() || error != std::errc() || at != end) return std::nullopt;
    return value;
}

std::string volumeName(StageManager::kGameType volume) {
    return "volume " + std::to_string(volume) + " (" + StageManager::getDataName(volume) + ")";
}

std::string situationName(StageManager::kSituationType situation) {
    return situation == StageManager::kSituationLine ? "phone chat" : "date";
}

// "1-8", "1-3, 5, 9": the ids in order, runs of consecutive ids shortened.
std::string idRanges(const std::set<int32_t>& ids) {
    std::string text;
    for (auto at = ids.begin(); at != ids.end();) {
        const int32_t first = *at;
        int32_t last = first;
        // Leaves at on the first id outside the run, which is why the outer loop has no step of
        // its own. The INT32_MAX test keeps last + 1 from overflowing. With 4, 5 and 7 the first
        // run ends at 5, giving "4-5, 7".
        for (++at; at != ids.end() && last < INT32_MAX && *at == last + 1; ++at) last = *at;
        if (!text.empty()) text += ", ";
        text += std::to_string(first);
        if (last != first) text += "-" + std::to_string(last);
    }
    return text;
}

} // namespace

std::optional<PlayPoint> PlayPoint::parse(std::string_view text, std::string& error) {
    const std::vector<std::string_view> pieces = splitAtColons(text);
    if (pieces.size() < 3 || pieces.size() > 4) {
        error = "\"" + std::string(text) + "\" is not VOLUME:STAGE:SITUATION[:QUESTION]";
        return std::nullopt;
    }
    const auto volume = wholeNumber(pieces[0]);
    const auto stage = wholeNumber(pieces[1]);
    const auto situation = wholeNumber(pieces[2]);
    // Only a missing fourth piece means question 1. "0:5:1:" has a fourth piece that is empty,
    // which fails as a number.
    const auto question = pieces.size() == 4 ? wholeNumber(pieces[3]) : std::optional<int32_t>(1);
    // The checks go from left to right, so error names the first piece that fails; on success
    // error is left as it was.
    if (!volume || *volume < 0 || *volume >= StageManager::kGameTypeCount) {
        error = "the volume is a number from 0 to 5";
    } else if (!stage) {
        error = "the stage is a stage id, a whole number";
    } else if (!situation ||
               (*situation != StageManager::kSituationLine && *situation != StageManager::kSituationDate)) {
        error = "the situation is 1 (phone chat) or 2 (date)";
    } else if (!question || *question < 1) {
        error = "the question is a number from 1";
    } else {
        return PlayPoint{static_cast<StageManager::kGameType>(*volume), *stage,
                         static_cast<StageManager::kSituationType>(*situation), *question};
    }
    return std::nullopt;
}

std::string PlayPoint::toString() const {
    // The question is written even when it is 1, so "0:5:1" comes back as "0:5:1:1", which parse
    // reads to the same point.
    return std::to_string(volume) + ":" + std::to_string(stageId) + ":" + std::to_string(situation) + ":" +
           std::to_string(question);
}

const StageManager::StageData* findStage(const std::vector<StageManager::StageData>& volumeStages,
                                         int32_t stageId) {
    // Searched from the back, so the later of two records with one id wins. The result points into
    // volumeStages and lasts only as long as that vector is unchanged.
    const auto found = std::find_if(volumeStages.rbegin(), volumeStages.rend(),
                                    [stageId](const auto& stage) { return stage.stageId == stageId; });
    return found == volumeStages.rend() ? nullptr : &*found;
}

std::string describeMissing(const PlayPoint& point,
                            const std::vector<StageManager::StageData>& volumeStages) {
    const StageManager::StageData* stage = findStage(volumeStages, point.stageId);
    if (!stage) {
        std::set<int32_t> ids;
        for (const auto& each : volumeStages) {
            if (each.stageId != -1) ids.insert(each.stageId);
        }
        const std::string there = ids.empty() ? "it has no stages" : "its stage ids are " + idRanges(ids);
        return volumeName(point.volume) + " has no stage " + std::to_string(point.stageId) + "; " + there;
    }
    const auto questions = stage->sections.find(point.situation);
    const size_t count = questions == stage->sections.end() ? 0 : questions->second.size();
    // Questions count from 1, so question 3 needs a size of at least 3. This relies on question
    // being 1 or more, as parse ensures.
    if (static_cast<size_t>(point.question) <= count) return "";
    const std::string where = "the " + situationName(point.situation) + " (" +
                              std::to_string(point.situation) + ") of stage " +
                              std::to_string(point.stageId) + " of " + volumeName(point.volume);
    if (count == 0) return where + " has no questions";
    return where + " has " + std::to_string(count) + (count == 1 ? " question" : " questions") +
           "; there is no question " + std::to_string(point.question);
}
