/*
 * Serves stage records parsed from one JSON document, together with each stage's progress in the
 * key-value store. Look-ups go through currentFile, which picks a played document, the stored file
 * or the bundled one. The stored file is stat'ed at each look-up and parsed again only when its
 * stamp can't vouch for the kept copy. changeGameType then files a volume's records in latest_ by
 * stageId, so the order of loads decides who owns a shared id. New documents come in two halves: a
 * static prepare step that leaves the manager alone, and a take step that swaps file_.
 */
#include "game/data/StageManager.h"

#include "engine/base/Log.h"
#include "engine/base/Threads.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "game/data/StageFileReader.h"
#include "game/util/UtilString.h"

#include <algorithm>
#include <ctime>
#include <future>
#include <sys/stat.h>
#include <system_error>

namespace {

constexpr const char* kTag = "StageManager";
// File times advance in coarse steps: a scheduler tick (at most 10 ms) on
// file systems with fine times, whole seconds (or two) on the others. A file
// modified within one step of our look may change again without its time moving.
constexpr int64_t kFineTimestampMarginNs = 20'000'000;
constexpr int64_t kCoarseTimestampMarginNs = 2'000'000'000;

// A time on a whole second is taken as coming from a coarse file system: 5'000'000'000 gets the
// two-second margin, 5'000'000'001 the 20 ms one. A fine time that happens to fall on a whole
// second only waits longer before it is trusted.
int64_t timestampMargin(int64_t modifiedNs) {
    return modifiedNs % 1'000'000'000 == 0 ? kCoarseTimestampMarginNs : kFineTimestampMarginNs;
}

struct VolumeNames {
    const char* dataName;
    const char* resourceDir;
};

// Indexed by the kGameType value, so the rows must stay in the enum's order: type 3 (kFriend1)
// reads "data_friend_1".
constexpr std::array<VolumeNames, StageManager::kGameTypeCount> kVolumeNames{{
    {"data_date_1", "Date1"},
    {"data_date_2", "Date2"},
    {"data_date_3", "Date3"},
    {"data_friend_1", "Friend1"},
    {"data_friend_2", "Friend2"},
    {"data_friend_3", "Friend3"},
}};

// The three key tables run in parallel: entry i of each describes the same answer.
// parseSectionData walks all of them with this table's size, so they must keep equal lengths.
constexpr std::array<const char*, 4> kAnswerKeys{"text_answer_1", "text_answer_2", "text_answer_3",
                                                 "text_answer_4"};
constexpr std::array<const char*, 4> kScoreKeys{"score1", "score2", "score3", "score4"};
constexpr std::array<const char*, 4> kReactionKeys{"text_reaction_1", "text_reaction_2", "text_reaction_3",
                                                   "text_reaction_4"};

// The enum can carry any 32-bit number, so this check has to come before a type is used as an
// index.
bool isVolume(StageManager::kGameType type) { return type >= 0 && type < StageManager::kGameTypeCount; }

// Integers count only when they are JSON integers that fit 32 bits.
bool readInt(const rapidjson::Value& object, const char* key, int32_t& out) {
    const auto member = object.FindMember(key);
    if (member == object.MemberEnd() || !member->value.IsInt()) {
        return false;
    }
    out = member->value.GetInt();
    return true;
}

// Relies on readInt leaving its output alone on failure: a missing member, a string or 1.5 all
// give 0. The value must be an object, as FindMember requires.
int32_t intOrZero(const rapidjson::Value& object, const char* key) {
    int32_t value = 0;
    readInt(object, key, value);
    return value;
}

std::string readString(const rapidjson::Value& object, const char* key) {
    const auto member = object.FindMember(key);
    if (member == object.MemberEnd() || !member->value.IsString()) {
        return {};
    }
    // Built with the length, so a text holding an escaped zero character isn't cut short there.
    return std::string(member->value.GetString(), member->value.GetStringLength());
}

// An optional text member: its string, or "" when it is missing or (logged)
// not a string.
std::string readOptionalString(const rapidjson::Value& object, const char* key) {
    const auto member = object.FindMember(key);
    if (member == object.MemberEnd()) return {};
    if (!member->value.IsString()) {
        engine::Log::warning(kTag, std::string("\"") + key + "\" is not a string: read as absent");
        return {};
    }
    return std::string(member->value.GetString(), member->value.GetStringLength());
}

std::string charaImagePath(StageManager::kSituationType type, int32_t charaId) {
    return type == StageManager::kSituationLine
               ? UtilString::format("Common/images/chara/%d/phone.png", charaId)
               : UtilString::format("Common/images/chara/%d/chara.png", charaId);
}

// Names a stored best score: kDate2, stage 3, kSituationDate gives "stage_score_1_3_2". Players'
// progress is found under these exact strings, so a changed format or enum value would orphan what
// is already saved.
std::string scoreKey(StageManager::kGameType type, int32_t stageId, StageManager::kSituationType situation) {
    return UtilString::format("stage_score_%d_%d_%d", static_cast<int>(type), stageId,
                              static_cast<int>(situation));
}

// Stored progress hangs on this format as well; kDate2, stage 3 gives "stage_open_1_3". An open
// stage covers both situations, hence no situation in the key.
std::string openKey(StageManager::kGameType type, int32_t stageId) {
    return UtilString::format("stage_open_%d_%d", static_cast<int>(type), stageId);
}

const rapidjson::Value* findArray(const rapidjson::Value& object, const char* key) {
    if (!object.IsObject()) {
        return nullptr;
    }
    const auto member = object.FindMember(key);
    if (member == object.MemberEnd() || !member->value.IsArray()) {
        return nullptr;
    }
    return &member->value;
}

// The seconds are widened before the multiplication, which would overflow a 32-bit time_t.
int64_t nanoseconds(const timespec& time) {
    return static_cast<int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

// Uses the real-time clock because the result is compared with file modification times, which a
// monotonic clock could not be.
int64_t wallClockNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return nanoseconds(now);
}

} // namespace

std::string StageManager::getDataName(kGameType type) {
    return isVolume(type) ? kVolumeNames[static_cast<size_t>(type)].dataName : "";
}

std::string StageManager::getResourceDirName(kGameType type) {
    return isVolume(type) ? kVolumeNames[static_cast<size_t>(type)].resourceDir : "";
}

const char* StageManager::getSituationTitle(kSituationType situation) {
    return situation == kSituationLine ? "スマホでやりとり編" : "会話でやりとり編";
}

// Any type that is no volume shares the extra last slot, index 6, so callers can index volumes and
// counts without a check of their own.
size_t StageManager::slotFor(kGameType type) {
    return isVolume(type) ? static_cast<size_t>(type) : kGameTypeCount;
}

std::string StageManager::stageFilePath() {
    return engine::FileUtils::getInstance().getWritablePath() + kStageFileName;
}

// Decides whether file_ still stands for the file on disk. An unparsed reading may be reused too,
// so a broken file isn't parsed again at each look-up.
bool StageManager::canReuse(const FileStamp& stamp) const {
    // A missing file is looked for afresh every time, so that it is seen once it appears.
    if (!file_ || stamp.size < 0 || !(file_->stamp == stamp)) {
        return false;
    }
    // Skips the ageing test below, which would otherwise have a freshly written file parsed again
    // by look-ups until a reading is made after the margin has passed.
    if (file_->writtenHere) {
        return true;
    }
    // Same stamp: trusted only when the file was already old when we read it,
    // so that a rewrite since then must have moved its modification time.
    return stamp.modified + timestampMargin(stamp.modified) < file_->checkedAt;
}

// Picks the source in order: played document, stored file, bundled document. With none readable it
// returns the unparsed stored reading, so callers must test parsed before using the volumes. The
// reference can point into file_, which a later look-up may replace; don't hold it across calls.
const StageManager::StageFile& StageManager::currentFile() {
    if (file_ && file_->local) {
        return *file_;
    }
    const StageFile& stored = storedFile();
    return !stored.parsed && bundled_ ? *bundled_ : stored;
}

// Never while a document is played: that one stands in file_ until replaced.
const StageManager::StageFile& StageManager::storedFile() {
    // Clock first, then stamp, then text. A rewrite during the read then shows up as a different
    // stamp next time, or falls within the margin that canReuse distrusts. Taking the stamp after
    // the read could pair old records with a new file's stamp.
    const int64_t checkedAt = wallClockNow();
    const std::string path = stageFilePath();
    const FileStamp stamp = stampOf(path);
    if (canReuse(stamp)) {
        return *file_;
    }

    file_ = readStageFile(path);
    file_->stamp = stamp;
    file_->checkedAt = checkedAt;
    return *file_;
}

// A failed stat leaves the size at -1, the mark for "no file" that callers test. Inode and change
// time are part of the stamp so that a file swapped in by rename, or one whose modification time
// was set back, still differs.
StageManager::FileStamp StageManager::stampOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return {};
    }
    return FileStamp{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
                     static_cast<int64_t>(info.st_size), nanoseconds(info.st_mtim),
                     nanoseconds(info.st_ctim)};
}

// Leaves stamp and checkedAt at their defaults. storedFile fills them in; the bundled document
// does without, since only file_ is ever matched against a stamp.
std::unique_ptr<StageManager::StageFile> StageManager::readStageFile(const std::string& path) {
    std::string text = engine::FileUtils::getInstance().getStringFromFile(path);
    return fileOf(StageFileReader::read(text));
}

StageManager::Replacement StageManager::replaceStageFile(std::string_view text,
                                                         const std::vector<std::string>& keptMembers) {
    return takeReplacement(prepareReplacement(text, keptMembers));
}

StageManager::PreparedReplacement
StageManager::prepareReplacement(std::string_view text, const std::vector<std::string>& keptMembers,
                                 std::function<bool()> beforeReplacing) {
    const std::string path = stageFilePath();
    // The file is written (and synced) while the text is read; it replaces
    // the old one only once the text has been read as a stage file.
    std::promise<bool> readable;
    // Shared because the closure is copied around with its captures and reads the verdict through
    // a const copy; a plain future allows neither.
    std::shared_future<bool> verdict = readable.get_future().share();
    const auto write = [text, path, verdict, beforeReplacing = std::move(beforeReplacing)] {
        return engine::FileUtils::getInstance().writeStringToFile(text, path, [&verdict, &beforeReplacing] {
            return verdict.get() && (!beforeReplacing || beforeReplacing());
        });
    };
    std::future<bool> writing = engine::startConcurrently(write);
    StageFileReading reading;
    try {
        // Read as it stands: the writer needs the text as it is.
        reading = StageFileReader::read(text, keptMembers);
    } catch (...) {
        // Releases a writer that may be blocked on the verdict, and makes it keep the old file.
        // The wait matters because text is only a view: the caller may free its buffer once the
        // exception gets out.
        readable.set_value(false);
        writing.wait();
        throw;
    }
    // Any other root would hold no stages and no settings, and an object
    // without a stage list is some other document: never a stage file.
    readable.set_value(reading.parsed && reading.rootIsObject && reading.hasStageList());
    PreparedReplacement prepared;
    Replacement& replacement = prepared.replacement;
    replacement.parsed = reading.parsed;
    replacement.rootIsObject = reading.rootIsObject;
    replacement.hasStageList = reading.hasStageList();
    replacement.kept = std::move(reading.kept);
    // Joins the writer, so neither text nor the verdict is in use any more when this returns. It
    // is false when the text was refused, beforeReplacing declined or the write failed.
    replacement.written = writing.get();
    if (!replacement.written) {
        return prepared; // the file on disk is still the one to read
    }
    prepared.file = fileOf(std::move(reading));
    // Stamped after the rename, since the new file has its own inode and times. The records come
    // from the text just written, so writtenHere lets them serve at once.
    prepared.file->stamp = stampOf(path);
    prepared.file->checkedAt = wallClockNow();
    prepared.file->writtenHere = true;
    return prepared;
}

// Without a prepared file, file_ stays as it was, be it the old stage file or a played document.
// With one, a played document ends here. Records already in latest_ stay until volumes are loaded
// again.
StageManager::Replacement StageManager::takeReplacement(PreparedReplacement prepared) {
    if (prepared.file) {
        // Gone again already: looked for afresh.
        file_ = prepared.file->stamp.size >= 0 ? std::move(prepared.file) : nullptr;
    }
    return std::move(prepared.replacement);
}

StageManager::PreparedStoredReading
StageManager::prepareStoredReading(const std::vector<std::string>& keptMembers,
                                   const std::function<bool(std::string_view)>& accept) {
    PreparedStoredReading prepared;
    StoredReading& stored = prepared.stored;
    // Same order as in storedFile: clock, stamp, then text.
    const int64_t checkedAt = wallClockNow();
    const std::string path = stageFilePath();
    const FileStamp stamp = stampOf(path);
    stored.found = stamp.size >= 0;
    if (!stored.found) return prepared;
    std::string text = engine::FileUtils::getInstance().getStringFromFile(path);
    // Asked before parsing, so a refused text costs no parse and leaves no file to take.
    stored.accepted = accept(text);
    if (!stored.accepted) return prepared;
    StageFileReading reading = StageFileReader::read(text, keptMembers);
    stored.parsed = reading.parsed;
    stored.rootIsObject = reading.rootIsObject;
    stored.kept = std::move(reading.kept);
    // Kept as a file read from disk is: trusted once it has aged, since the
    // stamp was taken before the text was read.
    prepared.file = fileOf(std::move(reading));
    prepared.file->stamp = stamp;
    prepared.file->checkedAt = checkedAt;
    return prepared;
}

// A missing or refused file changes nothing here. An accepted text that didn't parse does replace
// file_, and look-ups then fall back to the bundled document if there is one.
StageManager::StoredReading StageManager::takeStoredReading(PreparedStoredReading prepared) {
    if (prepared.file) file_ = std::move(prepared.file);
    return std::move(prepared.stored);
}

StageManager::Replacement StageManager::playDocument(std::string_view text,
                                                     const std::vector<std::string>& keptMembers) {
    std::string copy(text);
    StageFileReading reading = StageFileReader::read(copy, keptMembers);
    Replacement replacement;
    replacement.parsed = reading.parsed;
    replacement.rootIsObject = reading.rootIsObject;
    replacement.hasStageList = reading.hasStageList();
    replacement.kept = std::move(reading.kept);
    // Valid JSON is enough here, unlike in prepareReplacement: a document without any stage list
    // is still played, with no stages.
    if (!reading.parsed) {
        return replacement;
    }
    std::unique_ptr<StageFile> file = fileOf(std::move(reading));
    // This flag keeps currentFile from going to storedFile, which would replace the document with
    // the file on disk.
    file->local = true;
    file_ = std::move(file);
    return replacement;
}

// Walks the volumes in enum order, so for a stageId present in several the last volume's record
// ends up in latest_.
void StageManager::loadAllVolumes() {
    if (!currentFile().parsed) {
        // One line for the run, not one for each volume's look-up.
        engine::Log::error(kTag, "no stage file, download or bundled document: no stages this run");
        return;
    }
    std::vector<std::pair<kGameType, int32_t>> firstOpen;
    for (int32_t volume = kDate1; volume < kGameTypeCount; ++volume) {
        const auto type = static_cast<kGameType>(volume);
        changeGameType(type);
        const int32_t count = getAllStageCount(type);
        for (int32_t stageId = 1; stageId <= count; ++stageId) {
            // Must come before the next volume is loaded: ids start at 1 in each volume, so
            // kDate2's stage 1 takes the place of kDate1's in latest_.
            const StageData* stage = findStageData(stageId);
            if (stage && stage->firstOpen) firstOpen.emplace_back(type, stage->stageId);
        }
    }
    // Collected over all volumes so that a first start flushes the store once and later starts not
    // at all.
    openStages(firstOpen);
}

// Clearing first drops ids that the new document no longer has, which loading alone would keep.
// Loading current last gives it back the ids it shares with other volumes.
void StageManager::reloadVolumes(kGameType current) {
    latest_.clear();
    loadAllVolumes();
    changeGameType(current);
}

std::vector<StageManager::StageData> StageManager::getVolumeStages(kGameType type) {
    const StageFile& file = currentFile();
    const Volume& volume = file.volumes[slotFor(type)];
    // Copied out, so the result outlives a replacement of the file. The volume pointer is null
    // when the file didn't parse.
    return file.parsed && volume ? *volume : std::vector<StageData>{};
}

std::unique_ptr<StageManager::StageFile> StageManager::fileOf(StageFileReading reading) {
    auto file = std::make_unique<StageFile>();
    file->parsed = reading.parsed;
    if (!reading.parsed) {
        return file;
    }
    if (!reading.rootIsObject) {
        engine::Log::warning(kTag, "the stage file's root is not an object: no stages");
    }
    // A parsed file gets a non-null list in every slot, even an empty one; changeGameType
    // dereferences them on that ground. The count is taken before the move empties the source.
    for (size_t slot = 0; slot < file->volumes.size(); ++slot) {
        file->counts[slot] = static_cast<int32_t>(reading.volumes[slot].size());
        file->volumes[slot] =
            std::make_shared<const std::vector<StageData>>(std::move(reading.volumes[slot]));
    }
    return file;
}

// The played-document test must come first: storedFile would overwrite file_, and with it the
// document being played.
bool StageManager::hasStageFile() { return !isPlayingDocument() && storedFile().parsed; }

// On failure an earlier bundled document stays in use.
bool StageManager::useBundledStages(const std::string& path) {
    std::unique_ptr<StageFile> file = readStageFile(path);
    if (!file->parsed) {
        engine::Log::error(kTag, "the bundled stage document \"" + path +
                                     "\" is missing or not valid JSON: no stages to fall back on");
        return false;
    }
    bundled_ = std::move(file);
    return true;
}

// Tests for a played document before calling storedFile, for the same reason as hasStageFile.
bool StageManager::isUsingBundledStages() { return bundled_ && !isPlayingDocument() && !storedFile().parsed; }

std::string StageManager::getCharaImagePath(kSituationType type, int32_t charaId) {
    return charaImagePath(type, charaId);
}

void StageManager::changeGameType(kGameType type) {
    const StageFile& file = currentFile();
    if (!file.parsed) {
        engine::Log::error(kTag, "parse error!!");
        return;
    }
    const Volume& volume = file.volumes[slotFor(type)];
    // Each entry points at one record but shares ownership of the whole list, so records stay
    // valid after file_ is replaced. Within one list, the later of two equal ids wins.
    for (const StageData& stage : *volume) {
        // Shares the volume's storage: a later load of an id replaces it.
        latest_[stage.stageId] = std::shared_ptr<const StageData>(volume, &stage);
    }
}

const StageManager::StageData* StageManager::findStageData(int32_t stageId) const {
    const auto found = latest_.find(stageId);
    return found == latest_.end() ? nullptr : found->second.get();
}

// Returns a copy that later loads can't touch; an unknown id gives a record whose stageId is -1.
StageManager::StageData StageManager::getStageData(int32_t stageId) const {
    const StageData* stage = findStageData(stageId);
    return stage ? *stage : StageData{};
}

int32_t StageManager::getAllStageCount(kGameType type) {
    const StageFile& file = currentFile();
    if (!file.parsed) {
        engine::Log::error(kTag, "parse error!!");
        return 0;
    }
    return file.counts[slotFor(type)];
}

StageManager::SectionMap StageManager::parseSectionData(const rapidjson::Value& stage, int32_t charaId) {
    SectionMap sections;
    const rapidjson::Value* list = findArray(stage, "section");
    if (!list) {
        return sections;
    }
    // Every question of a situation shows the same picture of the character.
    const std::string phonePicture = charaImagePath(kSituationLine, charaId);
    const std::string standingPicture = charaImagePath(kSituationDate, charaId);
    // An element that is no object still yields a question, with id 0, type 0 and empty texts, so
    // the stage keeps one entry for each array element.
    for (const auto& element : list->GetArray()) {
        SectionData section;
        section.sectionId = 0;
        section.answers.reserve(kAnswerKeys.size());
        section.scores.reserve(kScoreKeys.size());
        if (element.IsObject()) {
            section.sectionId = intOrZero(element, "sectionId");
            // Unchecked on purpose of the type: any 32-bit number becomes its own key in the map,
            // and 0 stands for a missing "type".
            section.type = static_cast<kSituationType>(intOrZero(element, "type"));
            section.bg = readString(element, "bg");
            section.question = readString(element, "text_question");
        }
        section.imagePath = section.type == kSituationLine ? phonePicture : standingPicture;
        // Fills all four places even when texts are missing, so an index means the same answer in
        // answers, scores and reactions. A missing score reads as 0, kScoreBad.
        for (size_t i = 0; i < kAnswerKeys.size(); ++i) {
            section.answers.push_back(element.IsObject() ? readString(element, kAnswerKeys[i])
                                                         : std::string());
            section.scores.push_back(
                static_cast<kScore>(element.IsObject() ? intOrZero(element, kScoreKeys[i]) : 0));
            section.reactions.push_back(element.IsObject() ? readOptionalString(element, kReactionKeys[i])
                                                           : std::string());
        }
        const kSituationType type = section.type;
        sections[type].push_back(std::move(section));
    }
    return sections;
}

// Returns a reference into section, or to a static empty string when the choice is out of range,
// so the caller's section must outlive its use. A default-made question has no reactions and gives
// the empty string for any choice.
const std::string& StageManager::reactionTo(const SectionData& section, int32_t choice) {
    static const std::string none;
    const auto index = static_cast<size_t>(choice);
    return choice >= 0 && index < section.reactions.size() ? section.reactions[index] : none;
}

// Both limits belong to the higher band: 70 is high, 69 and 40 are middle, 39 is low. The -1 of a
// situation without a score is low too.
StageManager::kScoreBand StageManager::bandOf(int32_t score) {
    if (score >= kHighBandScore) return kBandHigh;
    return score >= kMiddleBandScore ? kBandMiddle : kBandLow;
}

// kSituationDate with kBandMiddle gives "text_closing_2_middle". The names must follow the order
// of kScoreBand, whose value is the index.
std::string StageManager::closingKey(kSituationType situation, kScoreBand band) {
    static constexpr std::array<const char*, kBandCount> kBandNames{"high", "middle", "low"};
    return "text_closing_" + std::to_string(situation) + "_" + kBandNames[static_cast<size_t>(band)];
}

const std::string& StageManager::closingFor(const StageData& stage, kSituationType situation, int32_t score) {
    static const std::string none;
    // Situations count from 1 and rows from 0, so only 1 and 2 may reach the index below. A date
    // that scored 55 reads closings[1][1].
    if (situation != kSituationLine && situation != kSituationDate) return none;
    return stage.closings[static_cast<size_t>(situation - 1)][static_cast<size_t>(bandOf(score))];
}

int32_t StageManager::getStageScore(kGameType type, int32_t stageId, kSituationType situation) const {
    // -1 means no score was ever stored, which keeps an unplayed situation apart from one finished
    // with 0 points.
    return engine::KeyValueStore::getInstance().getIntegerForKey(scoreKey(type, stageId, situation), -1);
}

// Assumes stage ids run from 1 to the volume's count: 5 stages give 10 possible hearts, and ids 1
// to 5 are looked up.
StageManager::HeartCount StageManager::countHearts(kGameType type) {
    const int32_t stageCount = getAllStageCount(type);
    HeartCount count;
    count.possible = stageCount * 2;
    for (int32_t stageId = 1; stageId <= stageCount; ++stageId) {
        for (const auto situation : {kSituationLine, kSituationDate}) {
            if (hasHeart(getStageScore(type, stageId, situation))) ++count.earned;
        }
    }
    return count;
}

void StageManager::setStageScore(kGameType type, int32_t stageId, kSituationType situation, int32_t score) {
    // A first result of 0 still beats the default -1 and is stored, which is what marks the
    // situation as cleared. An equal score writes nothing.
    if (getStageScore(type, stageId, situation) >= score) {
        return;
    }
    auto& store = engine::KeyValueStore::getInstance();
    store.setIntegerForKey(scoreKey(type, stageId, situation), score);
    store.flush();
}

void StageManager::openStage(kGameType type, int32_t stageId) {
    // Every start opens the same first stages again: an open stage needs no
    // write and no flush (a transaction on disk).
    if (isOpenStage(type, stageId)) {
        return;
    }
    auto& store = engine::KeyValueStore::getInstance();
    store.setBoolForKey(openKey(type, stageId), true);
    store.flush();
}

void StageManager::openStages(const std::vector<std::pair<kGameType, int32_t>>& stages) {
    auto& store = engine::KeyValueStore::getInstance();
    bool written = false;
    for (const auto& [type, stageId] : stages) {
        if (isOpenStage(type, stageId)) {
            continue;
        }
        store.setBoolForKey(openKey(type, stageId), true);
        written = true;
    }
    if (written) {
        store.flush();
    }
}

bool StageManager::isOpenStage(kGameType type, int32_t stageId) const {
    return engine::KeyValueStore::getInstance().getBoolForKey(openKey(type, stageId), false);
}

StageManager::kStageStatus StageManager::getStageStatus(kGameType type, int32_t stageId,
                                                        kSituationType situation) const {
    // Checked first, so the call for kSituationLine below can only answer open or cleared. That
    // call skips the test it came from, so it goes no deeper. With no phone score the date is
    // locked; a phone score of 0 already opens it.
    if (!isOpenStage(type, stageId)) {
        return kStageLocked;
    }
    // The date unlocks once the phone exchange has been finished, whatever its score.
    if (situation != kSituationLine && getStageStatus(type, stageId, kSituationLine) == kStageOpen) {
        return kStageLocked;
    }
    return getStageScore(type, stageId, situation) < 0 ? kStageOpen : kStageCleared;
}

bool StageManager::hasPlayableQuestion(const StageData& stage, kSituationType situation) {
    // Uses find because the map is const, and a situation without questions has no entry at all.
    const auto filed = stage.sections.find(situation);
    if (filed == stage.sections.end()) return false;
    return std::any_of(filed->second.begin(), filed->second.end(), [](const SectionData& section) {
        return std::any_of(section.answers.begin(), section.answers.end(),
                           [](const std::string& answer) { return !answer.empty(); });
    });
}

// Stored scores and open stages live in the key-value store and survive this. The bundled document
// is dropped as well, so useBundledStages must be called again to have a fallback.
void StageManager::reset() {
    latest_.clear();
    file_.reset();
    bundled_.reset();
}
