/*
 * Builds stage records straight from rapidjson's events and keeps the few other root members asked
 * for as documents. A key decides through fixed tables what the next value means, and a stack of
 * frames tells whether that value sits in the root, a stage list, a stage or a question. The root
 * members of a large text are first located by a scan, read in consecutive ranges on several
 * threads and merged in file order. Where that gives no result, one pass over the whole text
 * decides, so the attempt in parts must leave the text untouched.
 */
#include "game/data/StageFileReader.h"

#include "engine/base/Log.h"
#include "engine/base/Threads.h"
#include "game/data/JsonRootScan.h"

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#include <rapidjson/stream.h>

#include <algorithm>
#include <cstdint>
#include <future>
#include <iterator>
#include <limits>
#include <optional>
#include <thread>

namespace {

constexpr const char* kTag = "StageManager";

using SM = StageManager;

// One reader event, recorded while a kept member is read, to be played
// into that member's own document afterwards.
struct Event {
    enum class Kind {
        Null,
        Bool,
        Int,
        Uint,
        Int64,
        Uint64,
        Double,
        String,
        Key,
        StartObject,
        EndObject,
        StartArray,
        EndArray
    };
    Kind kind = Kind::Null;
    // Which of the value fields counts depends on kind: Bool (as 0 or 1), Int and Int64 use this
    // one, Uint and Uint64 the next. The others stay zero.
    int64_t integer = 0;
    uint64_t unsignedInteger = 0;
    double real = 0;
    std::string text;
    // The number of members or elements, as the reader gave it with the end of an object or array.
    rapidjson::SizeType count = 0;
};

// Plays recorded events into a document (rapidjson's generator interface).
struct Replay {
    // Borrowed, so the events must stay alive and unchanged until the replay is over.
    const std::vector<Event>& events;

    // Document::Populate calls this with the document as the handler. A false from the handler
    // ends the replay at once.
    template <typename Handler>
    bool operator()(Handler& handler) const {
        using Kind = Event::Kind;
        for (const Event& e : events) {
            const auto length = static_cast<rapidjson::SizeType>(e.text.size());
            bool ok = true;
            switch (e.kind) {
            case Kind::Null:
                ok = handler.Null();
                break;
            case Kind::Bool:
                ok = handler.Bool(e.integer != 0);
                break;
            case Kind::Int:
                ok = handler.Int(static_cast<int>(e.integer));
                break;
            case Kind::Uint:
                ok = handler.Uint(static_cast<unsigned>(e.unsignedInteger));
                break;
            case Kind::Int64:
                ok = handler.Int64(e.integer);
                break;
            case Kind::Uint64:
                ok = handler.Uint64(e.unsignedInteger);
                break;
            case Kind::Double:
                ok = handler.Double(e.real);
                break;
            case Kind::String:
                // The last argument asks the document to copy the text: the events are cleared
                // right after the replay, and a document that only pointed at them would be left
                // with dangling strings.
                ok = handler.String(e.text.data(), length, true);
                break;
            case Kind::Key:
                ok = handler.Key(e.text.data(), length, true);
                break;
            case Kind::StartObject:
                ok = handler.StartObject();
                break;
            case Kind::EndObject:
                // The document gathers finished members on a stack and takes this many off it to
                // form the object, so the recorded count has to match the members replayed.
                ok = handler.EndObject(e.count);
                break;
            case Kind::StartArray:
                ok = handler.StartArray();
                break;
            case Kind::EndArray:
                ok = handler.EndArray(e.count);
                break;
            }
            if (!ok) return false;
        }
        return true;
    }
};

// What the value after a key stands for.
enum class Field {
    Ignore,
    Volume,      // a root member named like a volume: its array of stages
    StageInt,    // an integer member of a stage
    FirstOpen,   // "first_open": open from the start when it is 1
    StageString, // a text member of a stage
    Closing,     // "text_closing_S_BAND": a closing line of a stage, optional
    Sections,    // "section": the stage's questions
    SectionInt,  // "sectionId"
    SectionType, // "type"
    SectionText, // "bg", "text_question"
    Answer,      // "text_answer_N"
    Score,       // "scoreN"
    Reaction,    // "text_reaction_N": the reply to answer N, optional
};

// What an open object or array is to the reading. Skip is one whose contents are of no use;
// whatever opens inside it is Skip as well.
enum class Frame { Root, Skip, Volume, Stage, Sections, Section };

// One entry of the stack of open containers, pushed by start and popped by end.
struct Level {
    Frame frame = Frame::Skip;
    // Which of the object's known members were seen: only the first of a name counts.
    uint32_t seen = 0;
};

// Ties a member name of a stage to the place its value goes. For StageInt the integer pointer is
// set, for StageString the text pointer; for the other fields both are null and must not be
// followed.
struct StageKey {
    std::string_view name;
    Field field;
    int32_t SM::StageData::*integer;
    std::string SM::StageData::*text;
    int closing = 0; // the situation's slot (0 the phone chat) times three, plus the band
};

// An entry's position is also its bit in Level::seen, so the table may hold 32 entries at most.
constexpr StageKey kStageKeys[] = {
    {"stageId", Field::StageInt, &SM::StageData::stageId, nullptr},
    {"charaId", Field::StageInt, &SM::StageData::charaId, nullptr},
    {"first_open", Field::FirstOpen, nullptr, nullptr},
    {"gender", Field::StageInt, &SM::StageData::gender, nullptr},
    {"age", Field::StageInt, &SM::StageData::age, nullptr},
    {"name", Field::StageString, nullptr, &SM::StageData::name},
    {"profile", Field::StageString, nullptr, &SM::StageData::profile},
    {"job", Field::StageString, nullptr, &SM::StageData::job},
    {"personality", Field::StageString, nullptr, &SM::StageData::personality},
    {"section", Field::Sections, nullptr, nullptr},
    {"text_closing_1_high", Field::Closing, nullptr, nullptr, 0},
    {"text_closing_1_middle", Field::Closing, nullptr, nullptr, 1},
    {"text_closing_1_low", Field::Closing, nullptr, nullptr, 2},
    {"text_closing_2_high", Field::Closing, nullptr, nullptr, 3},
    {"text_closing_2_middle", Field::Closing, nullptr, nullptr, 4},
    {"text_closing_2_low", Field::Closing, nullptr, nullptr, 5},
};

struct SectionKey {
    std::string_view name;
    Field field;
    int index; // the answer or score, or which text
};

// As with the stage's table, the position is the bit in Level::seen. Names count answers from 1,
// index from 0: "score3" goes to scores[2].
constexpr SectionKey kSectionKeys[] = {
    {"sectionId", Field::SectionInt, 0},
    {"type", Field::SectionType, 0},
    {"bg", Field::SectionText, 0},
    {"text_question", Field::SectionText, 1},
    {"text_answer_1", Field::Answer, 0},
    {"text_answer_2", Field::Answer, 1},
    {"text_answer_3", Field::Answer, 2},
    {"text_answer_4", Field::Answer, 3},
    {"score1", Field::Score, 0},
    {"score2", Field::Score, 1},
    {"score3", Field::Score, 2},
    {"score4", Field::Score, 3},
    {"text_reaction_1", Field::Reaction, 0},
    {"text_reaction_2", Field::Reaction, 1},
    {"text_reaction_3", Field::Reaction, 2},
    {"text_reaction_4", Field::Reaction, 3},
};

constexpr size_t kAnswers = 4;

// What a question reads as when its members are missing. The three lists have their full length
// from the start, so setSectionMember can write to index 0 to 3 without growing them, in whatever
// order the members come.
SM::SectionData emptySection() {
    SM::SectionData section;
    section.sectionId = 0;
    section.answers.assign(kAnswers, std::string());
    section.scores.assign(kAnswers, SM::kScoreBad);
    section.reactions.assign(kAnswers, std::string());
    return section;
}

// The handler rapidjson's reader drives. An event is first offered to record, which takes it while
// a kept member is being read; otherwise it goes on to scalar, start, end or the key methods. The
// handlers return true in every case, so a value of an unexpected kind never stops the parse; only
// malformed JSON does.
class Builder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Builder> {
public:
    using Kind = Event::Kind;

    Builder(const std::vector<std::string>& keptNames, StageFileReading& result)
        : keptNames_(keptNames), result_(result) {
        // A slot that is still null means its member has not been met; rootKey and the merge in
        // readInParts both rely on that.
        result_.kept.resize(keptNames.size());
    }

    bool Null() { return record(Kind::Null) || scalar(std::nullopt, nullptr, 0); }
    bool Bool(bool value) { return record(Kind::Bool, value ? 1 : 0) || scalar(std::nullopt, nullptr, 0); }
    bool Int(int value) { return record(Kind::Int, value) || scalar(value, nullptr, 0); }
    // rapidjson reports an integer without a minus here, so an ordinary 5 comes as Uint and not as
    // Int. 2147483647 still fits; 2147483648 is passed on as no integer, and the member keeps its
    // default.
    bool Uint(unsigned value) {
        if (record(Kind::Uint, 0, value)) return true;
        const bool fits = value <= static_cast<unsigned>(std::numeric_limits<int32_t>::max());
        return scalar(fits ? std::optional<int32_t>(static_cast<int32_t>(value)) : std::nullopt, nullptr, 0);
    }
    // rapidjson uses the 64-bit events only for integers that do not fit 32 bits, so these count
    // as no integer.
    bool Int64(int64_t value) { return record(Kind::Int64, value) || scalar(std::nullopt, nullptr, 0); }
    bool Uint64(uint64_t value) { return record(Kind::Uint64, 0, value) || scalar(std::nullopt, nullptr, 0); }
    // A number written with a fraction or exponent comes here, so 1.0 is no integer either.
    bool Double(double value) {
        return record(Kind::Double, 0, 0, value) || scalar(std::nullopt, nullptr, 0);
    }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        return record(Kind::String, 0, 0, 0, text, length) || scalar(std::nullopt, text, length);
    }

    bool StartObject() { return record(Kind::StartObject) || start(true); }
    bool StartArray() { return record(Kind::StartArray) || start(false); }
    bool EndObject(rapidjson::SizeType count) {
        return record(Kind::EndObject, 0, 0, 0, nullptr, 0, count) || end();
    }
    bool EndArray(rapidjson::SizeType count) {
        return record(Kind::EndArray, 0, 0, 0, nullptr, 0, count) || end();
    }

    bool Key(const char* name, rapidjson::SizeType length, bool) {
        if (record(Kind::Key, 0, 0, 0, name, length)) return true;
        const std::string_view key(name, length);
        // Cleared before the look-up, so a name that is unknown or already seen leaves Ignore
        // behind and its value is dropped.
        field_ = Field::Ignore;
        if (levels_.empty()) return true;
        Level& level = levels_.back();
        switch (level.frame) {
        case Frame::Root:
            rootKey(level, key);
            break;
        case Frame::Stage:
            stageKey(level, key);
            break;
        case Frame::Section:
            sectionKey(level, key);
            break;
        default:
            break;
        }
        return true;
    }

    // The root's members of a known name seen so far (a bit per volume slot).
    uint32_t rootSeen() const { return levels_.empty() ? 0 : levels_.front().seen; }

private:
    // Volume names are tried first, so a kept name equal to one of them would not be recorded.
    void rootKey(Level& level, std::string_view key) {
        for (size_t slot = 0; slot < StageFileReading::kSlots; ++slot) {
            if (key != volumeName(slot)) continue;
            // The bit is set by the name alone, before the value is known. If the first such
            // member holds a number, a later one with an array is still ignored and the volume
            // stays empty.
            if (!(level.seen & (1u << slot))) {
                level.seen |= 1u << slot;
                field_ = Field::Volume;
                slot_ = slot;
            }
            return;
        }
        for (size_t index = 0; index < keptNames_.size(); ++index) {
            if (key != keptNames_[index] || result_.kept[index]) continue;
            // Marked seen at once: a later member of the same name is not the one.
            result_.kept[index] = std::make_unique<rapidjson::Document>();
            // Its value, whatever it is, is recorded for its own document.
            recording_ = static_cast<int>(index);
            // Still 0 when the value's first event arrives: a plain value ends the recording with
            // that event, an object or array raises the depth to 1 first.
            recordDepth_ = 0;
            events_.clear();
            return;
        }
    }

    // The entry of keys named key, the first time the object at level names
    // it; nullptr for a name it does not know or has seen.
    template <class Key, size_t N>
    static const Key* firstMention(Level& level, const Key (&keys)[N], std::string_view key) {
        static_assert(N <= 32, "one bit of Level::seen per key");
        for (size_t i = 0; i < N; ++i) {
            if (key != keys[i].name) continue;
            if (level.seen & (1u << i)) return nullptr;
            level.seen |= 1u << i;
            return &keys[i];
        }
        return nullptr;
    }

    void stageKey(Level& level, std::string_view key) {
        if (const StageKey* found = firstMention(level, kStageKeys, key)) {
            // The field and the table entry are set together, so stageKey_ is valid whenever
            // field_ names a stage member. sectionKey does the same for questions.
            field_ = found->field;
            stageKey_ = found;
        }
    }

    void sectionKey(Level& level, std::string_view key) {
        if (const SectionKey* found = firstMention(level, kSectionKeys, key)) {
            field_ = found->field;
            sectionKey_ = found;
        }
    }

    // The last slot lies past the volumes getDataName knows, so it gets the empty name without
    // asking.
    static std::string volumeName(size_t slot) {
        return slot < static_cast<size_t>(SM::kGameTypeCount)
                   ? SM::getDataName(static_cast<SM::kGameType>(slot))
                   : "";
    }

    // The value is an element of an array, or a member's value after its key.
    bool scalar(std::optional<int32_t> integer, const char* text, rapidjson::SizeType length) {
        if (levels_.empty()) return true; // a root that is not an object
        switch (levels_.back().frame) {
        case Frame::Volume:
            // An element that is no object still takes a place: [7, {...}] gives two records, the
            // first with default values.
            volume_->emplace_back();
            return true;
        case Frame::Sections:
            // A plain value among the questions likewise becomes an empty question, so the ones
            // after it keep their numbers.
            sections_.push_back(emptySection());
            return true;
        case Frame::Root:
            break;
        case Frame::Stage:
            setStageMember(integer, text, length);
            break;
        case Frame::Section:
            setSectionMember(integer, text, length);
            break;
        case Frame::Skip:
            break;
        }
        field_ = Field::Ignore;
        return true;
    }

    void setStageMember(std::optional<int32_t> integer, const char* text, rapidjson::SizeType length) {
        // start appended this record when the stage's object opened, so the last one is the stage
        // being read.
        SM::StageData& stage = volume_->back();
        if (field_ == Field::StageInt && integer) stage.*(stageKey_->integer) = *integer;
        // Written for any plain value, unlike the members around it: true, "1" and 1.0 all give
        // false, only the integer 1 gives true.
        if (field_ == Field::FirstOpen) stage.firstOpen = integer && *integer == 1;
        if (field_ == Field::StageString && text) stage.*(stageKey_->text) = std::string(text, length);
        if (field_ == Field::Closing) {
            if (!text) return notText(stageKey_->name);
            const auto slot = static_cast<size_t>(stageKey_->closing);
            // The slot splits into situation and band: with three bands, "text_closing_2_middle"
            // has slot 4, so 4 / 3 = 1 is the date and 4 % 3 = 1 the middle band.
            stage.closings[slot / SM::kBandCount][slot % SM::kBandCount] = std::string(text, length);
        }
    }

    // An optional text member whose value is not a string: said, and read as absent.
    void notText(std::string_view key) const {
        std::string where = volumeName(slot_);
        // The numbers in the warning are positions in the file counted from 1, not ids: the
        // current record is already in its vector, so the size is its position.
        if (volume_) where += ", stage #" + std::to_string(volume_->size());
        if (levels_.back().frame == Frame::Section) where += ", section #" + std::to_string(sections_.size());
        engine::Log::warning(kTag, where + ": \"" + std::string(key) + "\" is not a string: read as absent");
    }

    void setSectionMember(std::optional<int32_t> integer, const char* text, rapidjson::SizeType length) {
        SM::SectionData& section = sections_.back();
        // sectionKey_ is null until the first known member of a question is met; field_ is then
        // Ignore and the 0 goes unused.
        const auto index = static_cast<size_t>(sectionKey_ ? sectionKey_->index : 0);
        switch (field_) {
        case Field::SectionInt:
            if (integer) section.sectionId = *integer;
            break;
        case Field::SectionType:
            if (integer) section.type = static_cast<SM::kSituationType>(*integer);
            break;
        case Field::SectionText:
            // The index comes from kSectionKeys: 0 for "bg", 1 for "text_question".
            if (text) (index == 0 ? section.bg : section.question) = std::string(text, length);
            break;
        case Field::Answer:
            if (text) section.answers[index] = std::string(text, length);
            break;
        case Field::Score:
            if (integer) section.scores[index] = static_cast<SM::kScore>(*integer);
            break;
        case Field::Reaction:
            if (!text) {
                notText(sectionKey_->name);
                break;
            }
            section.reactions[index] = std::string(text, length);
            break;
        default:
            break;
        }
    }

    // An object (true) or array (false) opens, as the value of the last key or as an element. It
    // decides which frame the contents belong to and makes the record they will fill.
    bool start(bool object) {
        const Field field = field_;
        // Has to come before the new level is pushed, since notText looks at the innermost frame
        // to tell whether the member belongs to a question.
        if (field == Field::Closing) notText(stageKey_->name);
        if (field == Field::Reaction) notText(sectionKey_->name);
        // Taken into a local and cleared, so that nothing inside the new container is read as the
        // value of the key outside it.
        field_ = Field::Ignore;
        if (levels_.empty()) {
            // With an array as the root, everything below it is skipped; the text can still count
            // as parsed, but without any records.
            result_.rootIsObject = object;
            levels_.push_back({object ? Frame::Root : Frame::Skip});
            return true;
        }
        Level next{Frame::Skip};
        switch (levels_.back().frame) {
        case Frame::Root:
            // Only an array is a stage list. An object under a volume's name leaves the volume
            // empty and its bit in stageLists unset.
            if (field == Field::Volume && !object) {
                next.frame = Frame::Volume;
                volume_ = &result_.volumes[slot_];
                // An empty array sets the bit too. The slot past the volumes has no bit, so it
                // cannot make a text pass for a stage file.
                if (slot_ < static_cast<size_t>(SM::kGameTypeCount)) result_.stageLists |= 1u << slot_;
            }
            break;
        case Frame::Volume:
            // An array as an element also gets a record, but its frame stays Skip, so the record
            // keeps its defaults.
            volume_->emplace_back();
            if (object) {
                next.frame = Frame::Stage;
                sections_.clear();
            }
            break;
        case Frame::Stage:
            if (field == Field::Sections && !object) next.frame = Frame::Sections;
            break;
        case Frame::Sections:
            sections_.push_back(emptySection());
            if (object) next.frame = Frame::Section;
            break;
        case Frame::Section:
        case Frame::Skip:
            break;
        }
        // Pushed for skipped containers as well, so that each end event removes the level of its
        // own container.
        levels_.push_back(next);
        return true;
    }

    bool end() {
        if (levels_.empty()) return true;
        const Level level = levels_.back();
        levels_.pop_back();
        // Only at the end of the stage's object are its id of the character and its list of
        // questions both certain to have been read.
        if (level.frame == Frame::Stage) fileSections(volume_->back());
        return true;
    }

    // The questions of a stage, filed by situation in file order, each with
    // the stage's picture for its situation (the stage's "charaId" may come
    // after its "section").
    void fileSections(SM::StageData& stage) {
        const std::string phone = SM::getCharaImagePath(SM::kSituationLine, stage.charaId);
        const std::string standing = SM::getCharaImagePath(SM::kSituationDate, stage.charaId);
        for (SM::SectionData& section : sections_) {
            // Only the phone chat gets the first picture; a question with any other type gets the
            // standing one.
            section.imagePath = section.type == SM::kSituationLine ? phone : standing;
            const SM::kSituationType type = section.type;
            stage.sections[type].push_back(std::move(section));
        }
        // The elements left here have been moved from. Dropping them lets the next stage start
        // with no questions.
        sections_.clear();
    }

    // While a kept member's value is read, every event is recorded (and
    // nothing else is done with it); true when it was.
    bool record(Kind kind, int64_t integer = 0, uint64_t unsignedInteger = 0, double real = 0,
                const char* text = nullptr, rapidjson::SizeType length = 0, rapidjson::SizeType count = 0) {
        // False sends the event on to the normal handling, through the || in the handlers.
        if (recording_ < 0) return false;
        Event event;
        event.kind = kind;
        event.integer = integer;
        event.unsignedInteger = unsignedInteger;
        event.real = real;
        // Copied, because the reader's text may be gone once the handler returns.
        if (text) event.text.assign(text, length);
        event.count = count;
        events_.push_back(std::move(event));
        if (kind == Kind::StartObject || kind == Kind::StartArray) ++recordDepth_;
        if (kind == Kind::EndObject || kind == Kind::EndArray) --recordDepth_;
        // For [1, 2] the depth goes to 1, stays there for both numbers and falls to 0 at the end
        // of the array, which completes the value. Keys occur only inside an object, so none can
        // end the recording.
        if (recordDepth_ == 0) {
            // The value is complete.
            const Replay replay{events_};
            // Builds the document while the events still exist; from then on it owns its strings.
            result_.kept[static_cast<size_t>(recording_)]->Populate(replay);
            recording_ = -1;
            events_.clear();
        }
        return true;
    }

    // Both references are borrowed: the names and the result must outlive the builder.
    const std::vector<std::string>& keptNames_;
    StageFileReading& result_;
    std::vector<Level> levels_;
    Field field_ = Field::Ignore;
    // The volume named last at the root. It is also what notText names in its warnings.
    size_t slot_ = 0;
    // The kept member whose value is being recorded, or -1.
    int recording_ = -1;
    int recordDepth_ = 0;
    std::vector<Event> events_;
    const StageKey* stageKey_ = nullptr;
    const SectionKey* sectionKey_ = nullptr;
    // Points into result_.volumes, so the StageFileReading must not be moved while events still
    // arrive.
    std::vector<SM::StageData>* volume_ = nullptr;
    // The questions of the stage being read, in file order.
    std::vector<SM::SectionData> sections_;
};

// Reads the text in stream, whose whole is text, with flags added to the parse.
template <unsigned kFlags, typename Stream>
StageFileReading readStream(Stream& stream, std::string_view text,
                            const std::vector<std::string>& keptMembers) {
    StageFileReading result;
    Builder builder(keptMembers, result);
    rapidjson::Reader reader;
    // The iterative parse keeps nesting on the reader's own heap stack, so deeply nested text
    // cannot exhaust the call stack. Stopping when done leaves the stream just after the value,
    // from where the loop below checks the rest.
    reader.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseStopWhenDoneFlag | kFlags>(stream,
                                                                                              builder);
    // One value and nothing after it but blanks; a zero byte inside the text
    // ends the value early and so fails this too.
    bool parsed = !reader.HasParseError();
    for (size_t at = stream.Tell(); parsed && at < text.size(); ++at) {
        if (!isJsonBlank(text[at])) parsed = false;
    }
    // Whatever was built so far is thrown away. The fresh result has an empty kept list, so a
    // caller must look at parsed before indexing it.
    if (!parsed) return StageFileReading{};
    result.parsed = true;
    for (auto& kept : result.kept) {
        if (!kept) kept = std::make_unique<rapidjson::Document>(); // absent: a null value
    }
    return result;
}

// A reading of some of the root's members, as the whole reading would
// make of them: each value read as it stands, exactly where the scan found it.
struct MembersReading {
    StageFileReading reading;
    uint32_t seen = 0; // the volume slots among them
    // Stays false when one of the values fails, and the merge then gives up the reading in parts.
    bool readable = false;
};

// Reads the members from index from up to, but not including, to. They share one builder, so the
// rule for repeated names holds within the range; readInParts applies it across ranges.
MembersReading readMembers(std::string_view text, const std::vector<JsonRootMember>& members, size_t from,
                           size_t to, const std::vector<std::string>& keptMembers) {
    MembersReading part;
    Builder builder(keptMembers, part.reading);
    // The reader sees only single values here, never the root's braces, so the root level is
    // opened by hand. It is not closed, because rootSeen gives 0 once that level is gone.
    builder.StartObject();
    for (size_t index = from; index < to; ++index) {
        const JsonRootMember& member = members[index];
        builder.Key(member.key.data(), static_cast<rapidjson::SizeType>(member.key.size()), false);
        rapidjson::MemoryStream stream(text.data() + member.begin, member.end - member.begin);
        rapidjson::Reader reader;
        reader.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseStopWhenDoneFlag>(stream, builder);
        // The value must fill the range the scan gave it to the last byte. If it ends earlier,
        // scan and reader disagree about the text, and the part stays unreadable.
        if (reader.HasParseError() || stream.Tell() != member.end - member.begin) return part;
    }
    part.seen = builder.rootSeen();
    part.readable = true;
    return part;
}

// From this size on, the root's members are read on several threads.
constexpr size_t kSplitFromBytes = 1024 * 1024;
// Upper limit on the number of parts, whatever the number of processors.
constexpr unsigned kMostParts = 8;

// Consecutive members of about equal size per part: where each part begins,
// and the end.
std::vector<size_t> partsOf(const std::vector<JsonRootMember>& members, size_t textSize, unsigned parts) {
    std::vector<size_t> cuts{0};
    // Rounded up past an equal share, so fewer than parts ranges can be closed and the last one
    // makes at most parts in all. With 100 bytes, 4 parts and members of 30, 10, 20 and 30 bytes,
    // share is 26 and the cuts are 0, 1, 3, 4: three parts.
    const size_t share = textSize / parts + 1;
    size_t bytes = 0;
    // The last member is not looked at, so no cut falls after it and the final part is never
    // empty.
    for (size_t index = 0; index + 1 < members.size(); ++index) {
        bytes += members[index].end - members[index].begin;
        if (bytes < share) continue;
        cuts.push_back(index + 1);
        bytes = 0;
    }
    cuts.push_back(members.size());
    return cuts;
}

} // namespace

// Reads only through views and const streams, so on nullopt the caller can still read the same
// text from the start.
std::optional<StageFileReading> StageFileReader::readInParts(std::string_view text,
                                                             const std::vector<std::string>& keptMembers) {
    text = withoutByteOrderMark(text);
    if (!engine::kThreadsAvailable || text.size() < kSplitFromBytes) return std::nullopt;
    // hardware_concurrency may give 0 when the number is unknown; that counts as one thread, which
    // the next line turns down.
    const unsigned threads = std::min(std::max(std::thread::hardware_concurrency(), 1u), kMostParts);
    if (threads < 2) return std::nullopt;
    // The members' positions count from the start of text without its byte-order mark, so the
    // ranges have to be cut from this same view.
    const std::optional<std::vector<JsonRootMember>> members = scanJsonRoot(text);
    if (!members || members->size() < 2) return std::nullopt;
    const std::vector<size_t> cuts = partsOf(*members, text.size(), threads);
    std::vector<std::future<MembersReading>> later;
    // Starts at 1 because the calling thread reads part 0 itself. cuts has one entry more than
    // there are parts, hence part + 1.
    for (size_t part = 1; part + 1 < cuts.size(); ++part) {
        later.push_back(engine::startConcurrently(
            [&text, &members, &keptMembers, from = cuts[part], to = cuts[part + 1]] {
                return readMembers(text, *members, from, to, keptMembers);
            }));
    }
    std::vector<MembersReading> parts;
    parts.push_back(readMembers(text, *members, cuts[0], cuts[1], keptMembers));
    // Waits for all tasks before the merge can return early, since they refer to text, members and
    // keptMembers of this call. Collecting them in order also keeps the parts in file order, on
    // which the merge depends.
    for (auto& future : later) parts.push_back(future.get());

    StageFileReading whole;
    whole.parsed = true;
    whole.rootIsObject = true;
    whole.kept.resize(keptMembers.size());
    uint32_t taken = 0;
    // Of a member named more than once the first counts: the earliest part that has it.
    for (MembersReading& part : parts) {
        if (!part.readable) return std::nullopt;
        for (size_t slot = 0; slot < StageFileReading::kSlots; ++slot) {
            const uint32_t bit = 1u << slot;
            // Goes by the name seen, not by a list found: if an earlier part has the volume's name
            // with a number, a later part's array is passed over, just as in a single pass.
            if (!(part.seen & bit) || (taken & bit)) continue;
            taken |= bit;
            whole.volumes[slot] = std::move(part.reading.volumes[slot]);
            whole.stageLists |= part.reading.stageLists & bit;
        }
        for (size_t index = 0; index < whole.kept.size(); ++index) {
            // readMembers leaves a null pointer for a member it did not meet, so a member present
            // with the value null still counts as found and keeps later ones out.
            if (!whole.kept[index] && part.reading.kept[index])
                whole.kept[index] = std::move(part.reading.kept[index]);
        }
    }
    for (auto& kept : whole.kept) {
        if (!kept) kept = std::make_unique<rapidjson::Document>(); // absent: a null value
    }
    return whole;
}

StageFileReading StageFileReader::read(std::string& text, const std::vector<std::string>& keptMembers) {
    const std::string_view value = withoutByteOrderMark(text);
    // Has to come before the reading in place, which writes into text: if the parts give nothing,
    // the pass below still needs the text intact.
    if (std::optional<StageFileReading> parts = readInParts(value, keptMembers)) return std::move(*parts);
    // Starts behind the byte-order mark, if there was one; otherwise the difference is 0. This
    // stream has no length and stops at a zero byte, which std::string keeps at its end.
    rapidjson::InsituStringStream stream(text.data() + (text.size() - value.size()));
    return readStream<rapidjson::kParseInsituFlag>(stream, value, keptMembers);
}

StageFileReading StageFileReader::read(std::string_view text, const std::vector<std::string>& keptMembers) {
    text = withoutByteOrderMark(text);
    if (std::optional<StageFileReading> parts = readInParts(text, keptMembers)) return std::move(*parts);
    // Takes the length along, so the view need not end in a zero byte.
    rapidjson::MemoryStream stream(text.data(), text.size());
    return readStream<rapidjson::kParseNoFlags>(stream, text, keptMembers);
}
