/*
 * Takes the text of a stage document, applies the game's rules to it and returns a report of
 * findings that each name a place and a problem. ContentChecker::run decides first whether the
 * text can be read at all. If it cannot, it returns early with a finding that says why, otherwise
 * it hands the parsed tree to a Run. Run walks the settings, the trap delays and then each volume,
 * stage by stage and section by section, collecting findings as it goes. Checks that compare
 * stages with each other wait until the whole volume has been walked. Findings drawn from the
 * summaries and the surface analysis come last.
 */
#include "contentcheck/ContentChecker.h"

#include "contentcheck/BubbleLayout.h"
#include "contentcheck/BubbleTextFit.h"
#include "contentcheck/ResourceFinder.h"
#include "contentcheck/ReviewLayout.h"
#include "contentcheck/TextMeasure.h"
#include "contentcheck/Utf8Check.h"
#include "engine/layout/LayoutParser.h"
#include "engine/platform/HttpClient.h"
#include "game/data/JsonRootScan.h"
#include "game/data/StageFileReader.h"
#include "game/data/StageManager.h"
#include "game/util/UtilString.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace {

using Value = rapidjson::Value;

// These must be present as integers and not negative. The same list feeds the set of known members
// in settings(), so a name added here is both checked and accepted.
const char* const kStatusIntegers[] = {"trap_count",   "review_count", "interstitial_count",
                                       "cpe_stage_id", "trap_on",      "use_other_rectangle_id",
                                       "use_rakuten"};
// Each name here must also stand in kStatusIntegers: settings() looks the switches up among the
// values read from that list and skips one it does not find.
const char* const kSwitches[] = {"trap_on", "use_other_rectangle_id", "use_rakuten"};
// The network weights of the ordinary rectangles and of the trap's.
const char* const kWeights[2][3] = {{"admob_ratio", "five_ratio", "adg_ratio"},
                                    {"trap_admob_ratio", "trap_five_ratio", "trap_adg_ratio"}};
// The game reads a weight as an unsigned 32-bit integer and draws from the
// weights as they are: any from 0 to this serves.
constexpr uint32_t kMaxWeight = std::numeric_limits<uint32_t>::max();
// The game keeps the trap delays and their bounds as 32-bit floats.
constexpr double kMaxSeconds = static_cast<double>(std::numeric_limits<float>::max());

// The index is cast straight to the enum, so callers keep it below StageManager::kGameTypeCount.
std::string volumeName(size_t index) {
    return StageManager::getDataName(static_cast<StageManager::kGameType>(index));
}

// Required in every stage. stage() also builds its set of known members from this list, so a name
// left out here would be reported as one the game does not read.
const char* const kStageIntegers[] = {"stageId", "charaId", "first_open", "gender", "age"};
const char* const kStageTexts[] = {"name", "profile", "job", "personality"};
// The character's closing lines of each situation by score band: optional.
const char* const kClosings[] = {"text_closing_1_high", "text_closing_1_middle", "text_closing_1_low",
                                 "text_closing_2_high", "text_closing_2_middle", "text_closing_2_low"};
// Each must exist in the resources under Common/images/chara/ in the folder named after the
// stage's charaId.
const char* const kPictures[] = {"icon.png", "chara.png", "phone.png"};

// Escapes nothing inside the text, which is why text taken from the document mostly passes through
// excerpt() first.
std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// A string of the document whole, zero bytes and all (the game reads them too).
std::string whole(const Value& value) { return std::string(value.GetString(), value.GetStringLength()); }

// Text as a finding shows it: its control characters spelt out, and of a
// long text its beginning and its length.
std::string excerpt(std::string_view text) {
    // Counted in characters, not bytes, so that Japanese text is not cut to a third of the length
    // of Latin text.
    constexpr int kMostShown = 40;
    std::string out;
    int characters = 0;
    size_t at = 0;
    // The loop ends right after the first byte of the 40th character, and the loop that follows
    // fetches the rest of it. With forty characters of three bytes each it stops at byte 118, the
    // next two bytes bring it to 120, and the text comes back whole with no ellipsis.
    for (; at < text.size() && characters < kMostShown; ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        // UTF-8 continuation bytes have the form 10xxxxxx, so counting the bytes that are not of
        // that form counts characters.
        characters += (byte & 0xC0) != 0x80;
        if (byte < 0x20 || byte == 0x7F) {
            out += UtilString::format("\\u%04X", byte);
        } else {
            out += text[at];
        }
    }
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) out += text[at++];
    // Text that ended within the limit gets no ellipsis. One of 45 characters goes on below and
    // comes out as its first 40, an ellipsis and "(45 characters)".
    if (at == text.size()) return out;
    int total = characters;
    for (; at < text.size(); ++at) total += (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
    return out + "\xE2\x80\xA6 (" + std::to_string(total) + " characters)";
}

// The order of the tests matters: IsInt has to come before IsNumber, which is true of integers as
// well. Both 2.0 and 3000000000 end up as "a number that is not a 32-bit integer".
std::string typeName(const Value& value) {
    if (value.IsNull()) return "null";
    if (value.IsBool()) return "a boolean";
    if (value.IsInt()) return "an integer";
    if (value.IsNumber()) return "a number that is not a 32-bit integer";
    if (value.IsString()) return "a string";
    if (value.IsArray()) return "an array";
    return "an object";
}

// Line and column (counted in characters, from 1) of a byte offset.
std::pair<int, int> lineAndColumn(std::string_view text, std::size_t offset) {
    int line = 1;
    int column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n') {
            ++line;
            column = 1;
        } else if ((byte & 0xC0) != 0x80) {
            ++column;
        }
    }
    return {line, column};
}

// Checks one document and keeps what has been learnt on the way: the findings and which stage
// first used each charaId. It holds references to the resources and a pointer to the measure, so
// both must outlive it.
class Run {
public:
    // situations: how many the document's stages hold, all volumes together
    // (-1: not known).
    Run(const ResourceFinder& resources, const TextMeasure* measure, int situations)
        : resources_(resources), measure_(measure), situations_(situations) {}

    // Meant to be called once for each Run. On a second call charaOwners_ would still be filled,
    // and every charaId would be reported as taken.
    void document(const Value& root);
    std::vector<ContentFinding> findings;

private:
    // What the checks across a volume need to know of one stage. The defaults stand for whatever
    // could not be read; an id of -1 makes stageIds() and opening() pass over the record.
    struct StageInfo {
        int id = -1;
        int gender = 1;
        bool firstOpen = false;
        std::string place;
    };

    void report(const std::string& place, const std::string& message) {
        findings.push_back({place, message});
    }
    // The third value marks the finding as a warning, which sets it apart from those made by
    // report().
    void warn(const std::string& place, const std::string& message) {
        findings.push_back({place, message, true});
    }

    void repeatedMembers(const std::string& place, const Value& object);
    void unreadMembers(const std::string& place, const Value& object, const std::set<std::string>& known);
    // Returns null once it has reported the problem, so a caller just skips its further checks.
    // The pointer leads into the parsed document and is valid as long as that is.
    const Value* integer(const std::string& place, const Value& object, const char* key);
    const Value* text(const std::string& place, const Value& object, const char* key);
    // A text the document may leave out: checked as text() checks when present.
    const Value* optionalText(const std::string& place, const Value& object, const char* key);
    // Taking the array by reference fixes its length at three, so a shorter or longer list does
    // not compile.
    void weights(const std::string& place, const Value& status, const char* const (&keys)[3]);
    void retentionCount(const std::string& place, int count);
    void settings(const Value& root);
    void trapTimings(const Value& root);
    void volume(size_t index, const Value& stages);
    StageInfo stage(const std::string& volume, int position, const Value& stage);
    // sectionIds and counts belong to the stage and are shared by its sections. counts is indexed
    // by the section type, 1 or 2, and slot 0 stays unused.
    void section(const std::string& stagePlace, int position, const Value& section, std::set<int>& sectionIds,
                 int counts[3]);
    // Each true when the text reads well where it is measured.
    bool fits(const std::string& place, const char* what, const std::string& text,
              const BubbleLayout::Bubble& bubble);
    bool fits(const std::string& place, const char* what, const std::string& text, const TextSlot& slot,
              bool warnOfWidow = true);
    // Both overloads of fits() end here, so the wording and the result are the same for bubbles
    // and slots.
    bool judgeFit(const std::string& place, const char* what, const char* where,
                  const BubbleTextFit::Result& fitted, bool warnOfWidow = true);
    void stageIds(const std::string& volume, const std::vector<StageInfo>& stages);
    void opening(const std::string& volume, const std::vector<StageInfo>& stages);
    void thumbnailModel(size_t volumeIndex, size_t stageCount);

    const ResourceFinder& resources_;
    // May be null; then both fits() return true without measuring.
    const TextMeasure* measure_;
    const int situations_;
    // From a charaId to the place of the first stage that used it. It lives as long as the Run, so
    // a picture shared between two volumes is found too.
    std::map<int, std::string> charaOwners_;
};

void Run::repeatedMembers(const std::string& place, const Value& object) {
    // RapidJSON keeps repeated members side by side and FindMember returns the first, so they have
    // to be looked for here. A key that occurs three times is reported twice.
    std::set<std::string> seen;
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) {
        // Built with its length because a JSON key can contain a zero byte, at which a plain C
        // string would end.
        const std::string key(it->name.GetString(), it->name.GetStringLength());
        if (!seen.insert(key).second)
            report(place, quoted(excerpt(key)) + " appears twice; the game reads the first one");
    }
}

void Run::unreadMembers(const std::string& place, const Value& object, const std::set<std::string>& known) {
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) {
        const std::string key(it->name.GetString(), it->name.GetStringLength());
        if (known.count(key)) continue;
        // These two get their own message, since calling them misspelt would mislead an author who
        // meant to add a fifth answer.
        if (key == "text_answer_5" || key == "score5") {
            report(place, quoted(key) + ": a question has exactly four answers; a fifth is never shown");
        } else {
            report(place, quoted(excerpt(key)) + " is not a member the game reads (misspelt?)");
        }
    }
}

const Value* Run::integer(const std::string& place, const Value& object, const char* key) {
    const auto it = object.FindMember(key);
    if (it == object.MemberEnd()) {
        report(place, quoted(key) + " is missing");
        return nullptr;
    }
    // IsInt goes by how the number was parsed: 1 passes, while 1.0 is stored as a double and is
    // refused.
    if (!it->value.IsInt()) {
        const std::string hint = it->value.IsBool() ? " (write 1 or 0: the game reads a boolean as 0)" : "";
        report(place, quoted(key) + " must be an integer, not " + typeName(it->value) + hint);
        return nullptr;
    }
    return &it->value;
}

const Value* Run::text(const std::string& place, const Value& object, const char* key) {
    const auto it = object.FindMember(key);
    if (it == object.MemberEnd()) {
        report(place, quoted(key) + " is missing");
        return nullptr;
    }
    if (!it->value.IsString()) {
        report(place, quoted(key) + " must be a string, not " + typeName(it->value));
        return nullptr;
    }
    // An empty text is treated like a missing one, so callers that receive a pointer can rely on
    // at least one byte.
    if (it->value.GetStringLength() == 0) {
        report(place, quoted(key) + " is empty");
        return nullptr;
    }
    const std::string_view bytes(it->value.GetString(), it->value.GetStringLength());
    // Reported, but the value is still returned, so the checks on length and repetition go on. The
    // byte is counted from 1: offset 0 is shown as byte 1.
    if (const std::optional<size_t> bad = firstInvalidUtf8(bytes)) {
        report(place, quoted(key) + " is not valid UTF-8 from byte " + std::to_string(*bad + 1) +
                          " on: the game shows \xEF\xBF\xBD (U+FFFD) there");
    }
    return &it->value;
}

const Value* Run::optionalText(const std::string& place, const Value& object, const char* key) {
    // Absence passes in silence, but a member that is present and empty goes to text() and is
    // reported there.
    if (object.FindMember(key) == object.MemberEnd()) return nullptr;
    return text(place, object, key);
}

// A weight is a whole number from 0 to the largest unsigned 32-bit one; of
// the three in a list at least one must be above 0.
void Run::weights(const std::string& place, const Value& status, const char* const (&keys)[3]) {
    // 64 bits wide because the sum of three weights can exceed 32 bits. With 2147483648,
    // 2147483648 and 0 a 32-bit sum would wrap to 0 and the list would be reported as having no
    // weight.
    uint64_t sum = 0;
    bool complete = true;
    for (const char* key : keys) {
        const auto it = status.FindMember(key);
        const Value* weight = it == status.MemberEnd() ? nullptr : &it->value;
        if (weight && weight->IsUint()) {
            sum += weight->GetUint();
            continue;
        }
        complete = false;
        // Negative numbers are sorted out first. An unsigned 64-bit value that reaches the next
        // branch has failed IsUint above, so it must be larger than kMaxWeight.
        if (weight && weight->IsInt64() && weight->GetInt64() < 0) {
            report(place, quoted(key) + " must not be negative");
        } else if (weight && weight->IsUint64()) {
            report(place, quoted(key) + " is " + std::to_string(weight->GetUint64()) +
                              ": a weight runs from 0 to " + std::to_string(kMaxWeight) +
                              ", and the game reads a larger one as 0");
        } else {
            // Called for its finding and not for its result. A weight of 0.5 lands here, as does
            // one that is a string.
            integer(place, status, key); // missing, or not a whole number
        }
    }
    // The sum is judged when all three weights could be read; otherwise the broken one has its own
    // finding and the sum would mean little.
    if (complete && sum == 0) {
        report(place, quoted(keys[0]) + ", " + quoted(keys[1]) + " and " + quoted(keys[2]) +
                          " add up to 0: no network can serve these rectangles");
    }
}

// The retention event goes out when the count of situations cleared with 70
// points or more reaches this: a count beyond the document's situations
// never comes.
void Run::retentionCount(const std::string& place, int count) {
    // With 60 situations a count of 60 passes and 61 is reported. A total of -1 means the document
    // could not be summarised, and then there is nothing to compare with.
    if (situations_ < 0 || count <= situations_) return;
    report(place, "\"cpe_stage_id\" is " + std::to_string(count) + ", but the volumes hold " +
                      std::to_string(situations_) + " situations: the retention event \"clear" +
                      std::to_string(count) + "\" can never be sent");
}

void Run::settings(const Value& root) {
    const std::string place = "status_a";
    const auto found = root.FindMember("status_a");
    if (found == root.MemberEnd() || !found->value.IsObject()) {
        report(place, found == root.MemberEnd() ? "is missing: every advertising setting reads as 0 or off"
                                                : "must be an object, not " + typeName(found->value));
        return;
    }
    const Value& status = found->value;
    repeatedMembers(place, status);
    // Holds just the settings that were proper integers. Look a key up with count or find first,
    // since operator[] would insert a 0 for a missing one and hide the difference.
    std::map<std::string, int> values;
    for (const char* key : kStatusIntegers) {
        if (const Value* v = integer(place, status, key)) {
            values[key] = v->GetInt();
            if (v->GetInt() < 0) report(place, quoted(key) + " must not be negative");
        }
    }
    for (const char* key : kSwitches) {
        const auto it = values.find(key);
        if (it != values.end() && it->second != 0 && it->second != 1) {
            report(place, quoted(key) + " is " + std::to_string(it->second) +
                              ": only 1 switches it on, write 1 or 0");
        }
    }
    if (const Value* link = text(place, status, "share_link")) {
        const std::string url = whole(*link);
        // rfind with position 0 tests the beginning alone, so this is a prefix test. It is
        // sensitive to case.
        if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
            report(place, "\"share_link\" must be a web address (http:// or https://)");
        }
    }
    // A negative count has been reported above and is not passed on, which spares it a second
    // finding.
    if (values.count("cpe_stage_id") && values["cpe_stage_id"] >= 0)
        retentionCount(place, values["cpe_stage_id"]);
    for (const auto& list : kWeights) weights(place, status, list);
    // Built from the tables that drove the checks above, so the two cannot drift apart. Only
    // share_link, which is in no table, has to be added by hand.
    std::set<std::string> known(std::begin(kStatusIntegers), std::end(kStatusIntegers));
    for (const auto& list : kWeights) known.insert(std::begin(list), std::end(list));
    known.insert("share_link");
    unreadMembers(place, status, known);
}

void Run::trapTimings(const Value& root) {
    const auto found = root.FindMember("trap_a");
    if (found == root.MemberEnd() || !found->value.IsArray()) {
        report("trap_a", found == root.MemberEnd() ? "is missing: the trap advertisement always waits 0.3 s"
                                                   : "must be an array, not " + typeName(found->value));
        return;
    }
    // The bounds of the entries read so far, in document order, because the order decides which
    // entry the game picks.
    std::vector<double> bounds;
    for (rapidjson::SizeType i = 0; i < found->value.Size(); ++i) {
        const std::string place = "trap_a entry " + std::to_string(i + 1);
        const Value& entry = found->value[i];
        if (!entry.IsObject()) {
            report(place, "must be an object, not " + typeName(entry));
            continue;
        }
        bool complete = true;
        // The key is spelt "avarage" in the documents this check accepts. The same spelling stands
        // in the known list and in the lookup of the bound below, so the three must change
        // together.
        for (const char* key : {"avarage", "appear"}) {
            const auto it = entry.FindMember(key);
            if (it == entry.MemberEnd() || !it->value.IsNumber()) {
                report(place, quoted(key) + (it == entry.MemberEnd() ? " is missing" : " must be a number"));
                // Set only where there is no number to read. An entry with a negative number is
                // reported but still takes part in the comparison of bounds.
                complete = false;
            } else if (it->value.GetDouble() < 0) {
                report(place, quoted(key) + " must not be negative");
            } else if (it->value.GetDouble() > kMaxSeconds) {
                report(place, quoted(key) +
                                  " is beyond the seconds the game can hold (a 32-bit float: about 3.4e38)");
            }
        }
        unreadMembers(place, entry, {"avarage", "appear"});
        if (!complete) continue;
        // RapidJSON's operator[] asserts that the member exists, which the test of complete just
        // above guarantees.
        const double bound = entry["avarage"].GetDouble();
        for (std::size_t j = 0; j < bounds.size(); ++j) {
            // Bounds of 20 and then 10 pass. With 10 and then 20 the second entry is reported, as
            // the first is no larger and comes earlier; an equal bound counts the same way. The
            // break keeps it to one finding for each entry.
            if (bounds[j] <= bound) {
                report(place,
                       "is never used: entry " + std::to_string(j + 1) +
                           " has a bound no larger and is checked first (list the largest bound first)");
                break;
            }
        }
        bounds.push_back(bound);
    }
}

bool Run::fits(const std::string& place, const char* what, const std::string& value,
               const BubbleLayout::Bubble& bubble) {
    // Without a measure nothing is known about the width, and true lets the caller carry on as if
    // the text read well.
    if (!measure_) return true;
    return judgeFit(place, what, bubble.name, BubbleTextFit::fit(*measure_, value, bubble.size));
}

// A text in a label of its own width: a panel's line, or the answer
// review's card, which sets the texts again. A stray last character there
// is not told twice: once its bubble has one, the author rewords the text
// anyway (warnOfWidow false).
bool Run::fits(const std::string& place, const char* what, const std::string& value, const TextSlot& slot,
               bool warnOfWidow) {
    if (!measure_) return true;
    return judgeFit(place, what, slot.name,
                    BubbleTextFit::fitLines(*measure_, value, slot.width, slot.maxLines), warnOfWidow);
}

// Returns false both for a text that overflows and for one that leaves a widow. warnOfWidow
// silences the widow's warning and nothing else: the result stays the same, and an overflow is
// reported either way.
bool Run::judgeFit(const std::string& place, const char* what, const char* where,
                   const BubbleTextFit::Result& fitted, bool warnOfWidow) {
    if (!fitted.fits) {
        // When the fitting was cut short the number of lines is a lower bound, hence "more than".
        report(place, std::string(what) + " does not fit the " + where + ": it takes " +
                          (fitted.cut ? "more than " : "") + std::to_string(fitted.lines.size()) +
                          " lines, the " + where + " holds " + std::to_string(fitted.room) + ": shorten it");
        return false;
    }
    if (!BubbleTextFit::hasWidow(fitted.lines)) return true;
    if (warnOfWidow) {
        warn(place, std::string(what) + " leaves \"" + excerpt(fitted.lines.back()) +
                        "\" alone on the last line of the " + where +
                        ": reword it or break the line earlier with \\n");
    }
    return false;
}

void Run::section(const std::string& stagePlace, int position, const Value& section,
                  std::set<int>& sectionIds, int counts[3]) {
    // Named by position until a usable sectionId is found, so that a section without one can still
    // be located.
    std::string place = stagePlace + ", section #" + std::to_string(position);
    if (!section.IsObject()) {
        report(place, "must be an object, not " + typeName(section));
        return;
    }
    // Read quietly, ahead of the real check, so that the findings below already carry the id.
    // integer() reports a missing or wrong one further down.
    if (const auto it = section.FindMember("sectionId"); it != section.MemberEnd() && it->value.IsInt()) {
        place = stagePlace + ", section " + std::to_string(it->value.GetInt());
    }
    repeatedMembers(place, section);
    if (const Value* id = integer(place, section, "sectionId")) {
        // The set belongs to one stage, so the same sectionId in two different stages is accepted.
        if (!sectionIds.insert(id->GetInt()).second) {
            report(place, "sectionId " + std::to_string(id->GetInt()) + " is used twice in this stage");
        }
    }
    // The chat bubble is the fallback: a section whose type is missing or wrong still has its
    // question measured.
    const BubbleLayout::Bubble* questionBubble = &BubbleLayout::kChatQuestion;
    if (const Value* type = integer(place, section, "type")) {
        const int t = type->GetInt();
        if (t == 2) questionBubble = &BubbleLayout::kDateQuestion;
        if (t == 1 || t == 2) {
            // A section with another type is counted for neither part, so a stage can also be told
            // that its chat or its date has no questions.
            ++counts[t];
        } else {
            report(place, "\"type\" is " + std::to_string(t) + ": write 1 (phone chat) or 2 (date)");
        }
    }
    if (const Value* bg = text(place, section, "bg")) {
        const std::string name = whole(*bg);
        const bool control = std::any_of(name.begin(), name.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
        });
        // name[0] can be read because text() has already turned an empty string away. Refusing
        // separators and a leading dot keeps the name inside the bg folder when the path is put
        // together below.
        if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name[0] == '.' ||
            control) {
            report(place, "\"bg\" " + quoted(excerpt(name)) +
                              " must be a file name in Common/images/bg, not a path");
        } else if (!resources_.exists("Common/images/bg/" + name)) {
            report(place, "\"bg\" " + quoted(excerpt(name)) + ": the resources have no Common/images/bg/" +
                              excerpt(name));
        }
    }
    if (const Value* question = text(place, section, "text_question")) {
        const bool readsWell = fits(place, "\"text_question\"", whole(*question), *questionBubble);
        // Measured again for the review card. readsWell is passed as warnOfWidow, so a text that
        // already had a finding for its bubble gets no widow warning here.
        fits(place, "\"text_question\"", whole(*question), ReviewLayout::kQuestion, readsWell);
    }
    std::set<std::string> answers;
    int good = 0;
    // Turns false as soon as a grade is missing or out of range, since the good answer may be the
    // one that could not be read.
    bool graded = true;
    for (int n = 1; n <= 4; ++n) {
        const std::string answerKey = "text_answer_" + std::to_string(n);
        const std::string scoreKey = "score" + std::to_string(n);
        if (const Value* answer = text(place, section, answerKey.c_str())) {
            // Compared byte for byte, so answers that differ in a single space count as different.
            if (!answers.insert(whole(*answer)).second)
                report(place, quoted(answerKey) + " repeats an earlier answer");
            const bool readsWell =
                fits(place, quoted(answerKey).c_str(), whole(*answer), BubbleLayout::kAnswer);
            // The temporary string behind c_str() lives until the end of the full expression, long
            // enough for the call. Keeping the pointer in a variable across statements would leave
            // it dangling.
            fits(place, quoted(answerKey).c_str(), whole(*answer), ReviewLayout::kAnswer, readsWell);
        }
        const std::string reactionKey = "text_reaction_" + std::to_string(n);
        if (const Value* reaction = optionalText(place, section, reactionKey.c_str())) {
            const bool readsWell =
                fits(place, quoted(reactionKey).c_str(), whole(*reaction), BubbleLayout::kReaction);
            fits(place, quoted(reactionKey).c_str(), whole(*reaction), ReviewLayout::kReaction, readsWell);
        }
        const Value* score = integer(place, section, scoreKey.c_str());
        if (!score) {
            graded = false;
        } else if (score->GetInt() < 0 || score->GetInt() > 2) {
            report(place, quoted(scoreKey) + " is " + std::to_string(score->GetInt()) +
                              ": a grade is 0 (bad), 1 (normal) or 2 (good)");
            graded = false;
        } else {
            good += score->GetInt() == 2;
        }
    }
    // Grades of 0, 1, 1 and 0 bring this finding. With 0, 1, 1 and 7 the 7 alone is reported. More
    // than one good answer is accepted.
    if (graded && good == 0) report(place, "no answer is graded 2: every question needs a good answer");
    unreadMembers(place, section,
                  {"sectionId", "type", "bg", "text_question", "text_answer_1", "text_answer_2",
                   "text_answer_3", "text_answer_4", "score1", "score2", "score3", "score4",
                   "text_reaction_1", "text_reaction_2", "text_reaction_3", "text_reaction_4"});
}

Run::StageInfo Run::stage(const std::string& volume, int position, const Value& stage) {
    StageInfo info;
    std::string place = std::string(volume) + ", stage #" + std::to_string(position);
    if (!stage.IsObject()) {
        report(place, "must be an object, not " + typeName(stage));
        // The defaults go back to volume(), which still counts the entry as a stage.
        return info;
    }
    // The id and the name are read quietly first, so that the findings that follow can name the
    // stage the way its author knows it. Their own checks come later.
    if (const auto it = stage.FindMember("stageId"); it != stage.MemberEnd() && it->value.IsInt()) {
        place = std::string(volume) + ", stage " + std::to_string(it->value.GetInt());
    }
    if (const auto it = stage.FindMember("name"); it != stage.MemberEnd() && it->value.IsString()) {
        place += " (" + excerpt(whole(it->value)) + ")";
    }
    // Stored for stageIds() and opening(), which run after the stage's JSON value is out of their
    // reach.
    info.place = place;
    repeatedMembers(place, stage);
    std::map<std::string, int> values;
    for (const char* key : kStageIntegers) {
        if (const Value* v = integer(place, stage, key)) values[key] = v->GetInt();
    }
    for (const char* key : kStageTexts) text(place, stage, key);
    // Looked up directly: text() has just reported on this member in the loop above, and a second
    // call would repeat its finding.
    if (const auto it = stage.FindMember("personality"); it != stage.MemberEnd() && it->value.IsString())
        fits(place, "\"personality\"", whole(it->value), BubbleLayout::kCardPersonality);
    for (const char* key : kClosings) {
        if (const Value* closing = optionalText(place, stage, key))
            fits(place, quoted(key).c_str(), whole(*closing), BubbleLayout::kFinishClosing);
    }
    // Each use of values is guarded by count, because a missing or wrong integer left no entry
    // there.
    if (values.count("stageId")) info.id = values["stageId"];
    if (values.count("first_open")) {
        info.firstOpen = values["first_open"] == 1;
        if (values["first_open"] != 0 && values["first_open"] != 1) {
            report(place,
                   "\"first_open\" is " + std::to_string(values["first_open"]) + ": write 1 (open) or 0");
        }
    }
    if (values.count("gender")) {
        // Taken over even when it is neither 1 nor 2, so opening() treats the odd value as a
        // gender of its own.
        info.gender = values["gender"];
        if (info.gender != 1 && info.gender != 2) report(place, "\"gender\" must be 1 (male) or 2 (female)");
    }
    if (values.count("age") && values["age"] <= 0)
        report(place, "\"age\" must be a positive number of years");
    if (values.count("charaId")) {
        const int chara = values["charaId"];
        // emplace leaves an existing entry alone. If three stages use charaId 7, the second and
        // the third are both told that it belongs to the first.
        const auto [owner, fresh] = charaOwners_.emplace(chara, place);
        if (!fresh)
            report(place, "charaId " + std::to_string(chara) + " is already the picture of " + owner->second);
        for (const char* picture : kPictures) {
            const std::string path = "Common/images/chara/" + std::to_string(chara) + "/" + picture;
            if (!resources_.exists(path)) report(place, "the resources have no " + path);
        }
    }
    const auto sections = stage.FindMember("section");
    if (sections == stage.MemberEnd() || !sections->value.IsArray()) {
        report(place, sections == stage.MemberEnd()
                          ? "\"section\" is missing"
                          : "\"section\" must be an array, not " + typeName(sections->value));
    } else {
        std::set<int> sectionIds;
        // Slots 1 and 2 count the chat and the date questions, and section() fills them. Both must
        // end above 0.
        int counts[3] = {0, 0, 0};
        for (rapidjson::SizeType i = 0; i < sections->value.Size(); ++i) {
            section(place, static_cast<int>(i) + 1, sections->value[i], sectionIds, counts);
        }
        if (counts[1] == 0) report(place, "the phone chat (type 1) has no questions");
        if (counts[2] == 0) report(place, "the date (type 2) has no questions");
    }
    std::set<std::string> known(std::begin(kStageIntegers), std::end(kStageIntegers));
    known.insert(std::begin(kStageTexts), std::end(kStageTexts));
    known.insert(std::begin(kClosings), std::end(kClosings));
    known.insert("section");
    unreadMembers(place, stage, known);
    return info;
}

void Run::stageIds(const std::string& volume, const std::vector<StageInfo>& stages) {
    std::set<int> ids;
    for (const StageInfo& s : stages) {
        if (s.id == -1) continue;
        if (!ids.insert(s.id).second)
            report(s.place, "stageId " + std::to_string(s.id) + " is used twice in the volume");
    }
    // The number of records, including those with a repeated or unreadable id. Ids 1, 2 and 4 in
    // three records give two findings: stage 3 is missing, and 4 lies outside 1 to 3.
    const int count = static_cast<int>(stages.size());
    for (int id = 1; id <= count; ++id) {
        if (!ids.count(id)) {
            report(volume, "has no stage " + std::to_string(id) + ": ids run 1 to " + std::to_string(count) +
                               ", and opening the next character stops at the first missing id");
        }
    }
    for (const StageInfo& s : stages) {
        // Ids 1, 2 and 2 pass this test but have been reported above, once for the repetition and
        // once for the missing stage 3.
        if (s.id != -1 && (s.id < 1 || s.id > count)) {
            report(s.place, "stageId " + std::to_string(s.id) + " lies outside 1 to " +
                                std::to_string(count) + ": the stage select screen never shows it");
        }
    }
}

// Plays the opening rule through: a finished date opens the next locked stage
// of the same gender after it, and the search stops at a gap in the ids. So a
// stage opens when it is first_open, or when a first_open stage of its gender
// lies before it with no gap in the ids between them. One pass in id order.
void Run::opening(const std::string& volume, const std::vector<StageInfo>& stages) {
    // Ordered by id, whatever the order in the document, because the pass below depends on
    // neighbouring ids.
    std::map<int, const StageInfo*> byId;
    for (const StageInfo& s : stages) {
        if (s.id != -1) byId[s.id] = &s; // a later record with the same id wins, as in the game
    }
    const bool anyOpen =
        std::any_of(byId.begin(), byId.end(), [](const auto& entry) { return entry.second->firstOpen; });
    // One finding for the volume, and then the end: going on would add a "never opens" for each of
    // its stages.
    if (!stages.empty() && !anyOpen) {
        report(volume, "no stage has \"first_open\": 1, so no character of this volume can ever be played");
        return;
    }
    std::set<int> reached; // genders with a first_open stage earlier in this run of ids
    // Wider than an id, so that adding 1 cannot overflow even after the largest int, and so low
    // that no first id can seem to follow it.
    int64_t previous = std::numeric_limits<int64_t>::min();
    for (const auto& [id, s] : byId) {
        // Take ids 1 (gender 1, first_open), 2 (gender 2), 3 (gender 1) and 5 (gender 1), with
        // only the first open. Stage 2 is reported because no open stage of its gender comes
        // before it, 3 is reached from 1, and 5 is reported because the gap at 4 has emptied the
        // set.
        if (id != previous + 1) reached.clear();
        previous = id;
        if (s->firstOpen) {
            reached.insert(s->gender);
        } else if (!reached.count(s->gender)) {
            report(s->place, "never opens: it is not first_open and no finished date of an earlier stage of "
                             "its gender reaches it (mark it first_open, or close the gap in the ids)");
        }
    }
}

// The stage select screen pages through any number of stages, each page
// made like the layout's thumbnails "1", "2", ...: without a thumbnail "1"
// no stage can be chosen. Checked when the resources hold the volume's layout.
void Run::thumbnailModel(size_t volumeIndex, size_t stageCount) {
    // An empty volume has its own finding from volume(), and a missing thumbnail would matter to
    // no stage.
    if (stageCount == 0) return;
    const std::string dir =
        StageManager::getResourceDirName(static_cast<StageManager::kGameType>(volumeIndex));
    // Where the game's stage select screen of the volume lies below a resource root.
    const std::string relative = UtilString::format("layouts/%s/scenes/StageSelectScene.csb", dir.c_str());
    const std::string path = resources_.find(relative);
    if (path.empty()) return;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::optional<engine::LayoutNodeData> layout = engine::LayoutParser::parse(text.str(), path);
    if (!layout) {
        report(volumeName(volumeIndex),
               std::string("its stage select screen ") + relative + " cannot be read");
        return;
    }
    // Looks two levels deep and no further: a direct child of the root called "thumbnails", and in
    // it a direct child called "1".
    for (const engine::LayoutNodeData& node : layout->children) {
        if (node.name != "thumbnails") continue;
        for (const engine::LayoutNodeData& thumbnail : node.children) {
            if (thumbnail.name == "1") return;
        }
    }
    report(volumeName(volumeIndex), std::string("its stage select screen (") + relative +
                                        ") has no thumbnail \"1\" in \"thumbnails\": no stage can be chosen");
}

void Run::volume(size_t index, const Value& stages) {
    const std::string name = volumeName(index);
    std::vector<StageInfo> infos;
    for (rapidjson::SizeType i = 0; i < stages.Size(); ++i) {
        // Every entry adds a record, even one that is not an object, so the size of infos is the
        // length of the array. stageIds() takes its upper bound from it.
        infos.push_back(stage(name, static_cast<int>(i) + 1, stages[i]));
    }
    if (infos.empty()) report(name, "has no stages: the volume shows no characters");
    // These need the records of the whole volume, since a repeated id, a gap or an opening stage
    // shows only when the stages are seen together.
    stageIds(name, infos);
    opening(name, infos);
    thumbnailModel(index, infos.size());
}

void Run::document(const Value& root) {
    // The empty place stands for the document as a whole.
    repeatedMembers("", root);
    settings(root);
    trapTimings(root);
    std::set<std::string> known{"status_a", "trap_a"};
    for (size_t index = 0; index < StageManager::kGameTypeCount; ++index) {
        const std::string name = volumeName(index);
        // Added before the member is looked up, so a volume that is present with the wrong type is
        // not reported as unknown as well.
        known.insert(name);
        const auto it = root.FindMember(name.c_str());
        if (it == root.MemberEnd()) {
            report(name, "is missing: the volume shows no characters");
        } else if (!it->value.IsArray()) {
            report(name, "must be an array of stages, not " + typeName(it->value));
        } else {
            volume(index, it->value);
        }
    }
    unreadMembers("", root, known);
}

std::string mebibytes(size_t bytes) {
    // One decimal: 1572864 bytes read "1.5 MiB".
    return UtilString::format("%.1f MiB", static_cast<double>(bytes) / (1024.0 * 1024.0));
}

// Gives the exact bytes next to the rounded size, because a document one byte over a cap of
// 1048576 would otherwise show "1.0 MiB" for both.
ContentFinding overTheCap(size_t size, size_t cap) {
    return {"", "the document is " + std::to_string(size) + " bytes (" + mebibytes(size) +
                    "), more than the game's download cap of " + std::to_string(cap) + " bytes (" +
                    mebibytes(cap) +
                    "): the game refuses it and keeps the stages it has (a first start has none)"};
}

std::string volumeNames() {
    std::string names;
    // The separator is chosen by what comes next: nothing before the first name, "and" before the
    // last, a comma before the others, as in "a", "b" and "c".
    for (size_t index = 0; index < StageManager::kGameTypeCount; ++index)
        names += (index == 0                                  ? ""
                  : index + 1 == StageManager::kGameTypeCount ? " and "
                                                              : ", ") +
                 quoted(volumeName(index));
    return names;
}

bool holdsAnyVolume(const Value& root) {
    for (size_t index = 0; index < StageManager::kGameTypeCount; ++index) {
        // Presence is enough here. A volume of the wrong type still marks the text as a stage
        // file, and Run::document reports the type.
        if (root.HasMember(volumeName(index).c_str())) return true;
    }
    return false;
}

// Where and why text (the document less a byte-order mark in front) is not
// the one JSON value the game reads.
ContentFinding syntaxError(std::string_view text) {
    rapidjson::Reader reader;
    rapidjson::BaseReaderHandler<> ignore;
    rapidjson::MemoryStream stream(text.data(), text.size());
    // Reads the text once more with a handler that drops the values, just to find the place. As
    // the reader stops after the first value, text behind that value is not a parse error and is
    // handled in the last branch below.
    reader.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseStopWhenDoneFlag>(stream, ignore);
    size_t offset = reader.HasParseError() ? reader.GetErrorOffset() : stream.Tell();
    std::string why;
    // Tested before the parser's own message, which would say nothing of the mark. A complete mark
    // has been taken off by run() before this call.
    if (text.substr(0, 2) == "\xEF\xBB") {
        offset = 0;
        why = "the text starts with a byte-order mark cut short (EF BB without BF): save the file as UTF-8";
    } else if (reader.HasParseError()) {
        why = rapidjson::GetParseError_En(reader.GetParseErrorCode());
    } else {
        while (offset < text.size() && isJsonBlank(text[offset])) ++offset;
        // For "{} x" the reader has stopped behind the braces and the blank is skipped, so the
        // finding points at column 4 and shows "x".
        const auto byte = static_cast<unsigned char>(offset < text.size() ? text[offset] : 0);
        // A byte outside printable ASCII is shown in hexadecimal, as it may be just one part of a
        // longer character and would not display alone.
        const std::string shown = byte == 0 ? std::string("a zero byte")
                                  : byte < 0x20 || byte >= 0x7F
                                      ? "byte " + UtilString::format("0x%02X", byte)
                                      : quoted(std::string(1, static_cast<char>(byte)));
        why = "the document's value ends before this, and " + shown +
              " follows it: the game reads one JSON value and nothing after it";
    }
    const auto [line, column] = lineAndColumn(text, offset);
    return {"", "JSON syntax error at line " + std::to_string(line) + ", column " + std::to_string(column) +
                    ": " + why};
}

} // namespace

// Read from default settings of the HTTP client, so the cap follows a change of that default
// without an edit here.
size_t ContentChecker::gameDownloadCap() { return engine::HttpSettings{}.maxBodyBytes; }

// A null measure turns off the checks of text against bubbles and slots; the others run as usual.
ContentChecker::ContentChecker(const ResourceFinder& resources, const TextMeasure* measure,
                               size_t downloadCap)
    : resources_(resources), measure_(measure), downloadCap_(downloadCap) {}

ContentReport ContentChecker::run(const std::string& documentText) const {
    ContentReport result;
    std::vector<ContentFinding>& findings = result.findings;
    // Does not end the check: the author also gets the findings on the content of a document that
    // is too large.
    if (documentText.size() > downloadCap_) findings.push_back(overTheCap(documentText.size(), downloadCap_));
    // The game's own reading decides whether the text is a document at all.
    const StageFileReading reading = StageFileReader::read(std::string_view(documentText));
    // Offsets from both parsers count from after the mark, so lines and columns match what an
    // editor shows.
    const std::string_view value = withoutByteOrderMark(documentText);
    if (!reading.parsed) {
        findings.push_back(syntaxError(value));
        return result;
    }
    // Bytes that are not UTF-8 are reported string by string: the game reads them.
    rapidjson::Document doc;
    // The flags must stay the same as those in syntaxError(), so that both stop at the same place.
    // Iterative parsing also keeps deeply nested input from using up the call stack.
    doc.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseStopWhenDoneFlag>(value.data(), value.size());
    if (doc.HasParseError()) { // not to be: the game read it
        findings.push_back(syntaxError(value));
        return result;
    }
    if (!doc.IsObject()) {
        findings.push_back({"", "the document must be a JSON object, not " + typeName(doc)});
        return result;
    }
    // Ends here with one finding, where Run::document would report each volume as missing one by
    // one.
    if (!holdsAnyVolume(doc)) {
        findings.push_back({"", "holds none of the six stage lists (" + volumeNames() +
                                    "): it is not a stage file, and the game treats it as a failed "
                                    "download, keeping the stages it has (a first start has none)"});
        return result;
    }
    const std::optional<std::vector<VolumeSummary>> volumes = summarizeDocument(documentText);
    // The -1 switches off the check in retentionCount(). A 0 would make every positive
    // cpe_stage_id look out of reach.
    int situations = volumes ? 0 : -1;
    if (volumes) {
        result.volumes = *volumes;
        for (const VolumeSummary& volume : *volumes) situations += volume.situations;
    }
    Run run(resources_, measure_, situations);
    run.document(doc);
    // Appended after the finding on the size, if there is one, so the report keeps the order in
    // which the checks ran.
    findings.insert(findings.end(), run.findings.begin(), run.findings.end());
    // Without a summary the list is empty and the loop adds nothing.
    for (const VolumeSummary& volume : result.volumes) {
        const std::vector<ContentFinding> tells = tellFindings(volume);
        findings.insert(findings.end(), tells.begin(), tells.end());
    }
    // The surface analysis runs only if its settings are present; without them no findings of that
    // kind are added.
    if (surfaceTells_) result.tells = SurfaceTells::analyze(documentText, *surfaceTells_);
    if (result.tells) {
        const std::vector<ContentFinding> tells = SurfaceTells::findings(*result.tells);
        findings.insert(findings.end(), tells.begin(), tells.end());
    }
    return result;
}
