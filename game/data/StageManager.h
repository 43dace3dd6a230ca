#pragma once

#include "game/util/Singleton.h"

#include <rapidjson/document.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

struct StageFileReading;

// The stage records of the six volumes, read from the stage file "data.json"
// in the writable directory, and the stored progress of every stage.
// Main thread only.
class StageManager : public Singleton<StageManager> {
    struct StageFile;

public:
    // Fixed underlying types: the stage file may hold any 32-bit number here.
    enum kGameType : int32_t {
        kDate1 = 0,
        kDate2 = 1,
        kDate3 = 2,
        kFriend1 = 3,
        kFriend2 = 4,
        kFriend3 = 5,
    };

    // 0 names no situation (before a play starts, or a section without "type").
    enum kSituationType : int32_t {
        kSituationLine = 1,
        kSituationDate = 2,
    };

    enum kScore : int32_t {
        kScoreBad = 0,
        kScoreNormal = 1,
        kScoreGood = 2,
    };

    enum kStageStatus : int32_t {
        kStageLocked = 0,
        kStageOpen = 1,
        kStageCleared = 2,
    };

    static constexpr int32_t kGameTypeCount = 6;
    // A situation's best score earns its heart from this score on.
    static constexpr int32_t kHeartScore = 70;

    // One question. A default-made one stands for a question that does not exist.
    struct SectionData {
        int32_t sectionId = -1;
        kSituationType type = static_cast<kSituationType>(0);
        std::string imagePath;
        std::string bg;
        std::string question;
        std::vector<std::string> answers;
        std::vector<kScore> scores;
        // The character's reply to each answer, in the same order ("" when
        // the document has none for it: the result screen then shows the
        // grade's picture alone). Empty in a default-made question.
        std::vector<std::string> reactions;
    };

    // The character's reply to the answer choice (from 0), "" when there is none.
    static const std::string& reactionTo(const SectionData& section, int32_t choice);

    // The score bands of a situation's closing line: 70 points or more, 40
    // to 69, under 40.
    enum kScoreBand : int32_t {
        kBandHigh = 0,
        kBandMiddle = 1,
        kBandLow = 2,
    };
    static constexpr int32_t kBandCount = 3;
    static constexpr int32_t kHighBandScore = 70;
    static constexpr int32_t kMiddleBandScore = 40;
    static kScoreBand bandOf(int32_t score);
    // The member of a stage that holds a situation's closing line for a
    // band: "text_closing_1_high" ... "text_closing_2_low".
    static std::string closingKey(kSituationType situation, kScoreBand band);

    using SectionMap = std::map<kSituationType, std::vector<SectionData>>;

    // One stage (one character). stageId -1 marks a missing stage.
    struct StageData {
        // The stage file's "gender".
        static constexpr int32_t kGenderMale = 1;
        static constexpr int32_t kGenderFemale = 2;

        int32_t stageId = -1;
        int32_t charaId = -1;
        bool firstOpen = false;
        std::string name;
        std::string profile;
        int32_t gender = kGenderMale;
        int32_t age = 0;
        std::string job;
        std::string personality;
        SectionMap sections;
        // What the character says at the end of each situation (the phone
        // chat first, then the date), by score band ("" when the document
        // has no line for it).
        std::array<std::array<std::string, kBandCount>, 2> closings;
    };

    // The stage's closing line for a situation's score, "" when it has none
    // (or the situation is neither the phone chat nor the date).
    static const std::string& closingFor(const StageData& stage, kSituationType situation, int32_t score);

    // The stage file's member for a volume ("data_date_1" ...), "" for others.
    static std::string getDataName(kGameType type);
    // The volume's resource directory ("Date1" ...), "" for others.
    static std::string getResourceDirName(kGameType type);
    // The situation's title on the screens: "スマホでやりとり編" for the phone
    // exchange, "会話でやりとり編" for anything else (the date).
    static const char* getSituationTitle(kSituationType situation);

    // Loads the volume's stages from the stage file. A later load replaces
    // earlier records of the same stageId; nothing is ever dropped otherwise.
    void changeGameType(kGameType type);

    // A copy of the record loaded last for stageId, or a default record.
    StageData getStageData(int32_t stageId) const;
    // The record loaded last for stageId, or null. Valid until the next load.
    const StageData* findStageData(int32_t stageId) const;

    // What replaceStageFile did.
    struct Replacement {
        // The text is one valid JSON value.
        bool parsed = false;
        // That value is an object, as a stage file's root is (else nothing was written).
        bool rootIsObject = false;
        // That object holds one of the six stage lists, as a stage file does
        // (else nothing was written: a server's {"error": ...} is no stage file).
        bool hasStageList = false;
        // The stage file on disk now holds the text.
        bool written = false;
        // The root members asked for, as documents (null values when absent).
        std::vector<std::unique_ptr<rapidjson::Document>> kept;
    };
    // Reads text as a stage file and, when it is a valid JSON object holding
    // at least one of the six stage lists, makes it the stage file: written (atomically, while it is read) in
    // place of the old one, its records taken from this reading instead of reading the file back, and kept
    // while the file keeps the stamp it has then. When the file cannot be written (logged), the old one stays
    // in use.
    Replacement replaceStageFile(std::string_view text, const std::vector<std::string>& keptMembers = {});
    // A replacement done in two halves, for a text that arrives on another
    // thread: prepareReplacement reads and writes (from any thread; it
    // touches nothing of the manager), takeReplacement (main thread) makes
    // what was read the stage file's records, as replaceStageFile does.
    struct PreparedReplacement {
        Replacement replacement;
        std::unique_ptr<StageFile> file; // set once written
    };
    // beforeReplacing, when given, is called on the writer's thread once the
    // new file is on disk and known to be a stage file, just before it
    // replaces the old one (what goes with the old file is removed there);
    // false leaves the old file in place.
    static PreparedReplacement prepareReplacement(std::string_view text,
                                                  const std::vector<std::string>& keptMembers = {},
                                                  std::function<bool()> beforeReplacing = nullptr);
    Replacement takeReplacement(PreparedReplacement prepared);
    // What a reading of the stored stage file found.
    struct StoredReading {
        bool found = false;    // a stage file is stored
        bool accepted = false; // accept took its text
        bool parsed = false;
        bool rootIsObject = false;
        std::vector<std::unique_ptr<rapidjson::Document>> kept;
    };
    // Reads the stored stage file as a replacement reads a new text, in the
    // same two halves, and writes nothing: once accept has taken its text,
    // its records are kept (while the file keeps its stamp) and the members
    // asked for come back.
    struct PreparedStoredReading {
        StoredReading stored;
        std::unique_ptr<StageFile> file; // set once accepted
    };
    static PreparedStoredReading prepareStoredReading(const std::vector<std::string>& keptMembers,
                                                      const std::function<bool(std::string_view)>& accept);
    StoredReading takeStoredReading(PreparedStoredReading prepared);
    // Reads text as a document to play in place of the stage file (an
    // author's local copy): when it is valid JSON its records are kept and
    // the stage file is neither read nor written from then on. Another call
    // replaces them; a text that is not valid JSON changes nothing. The
    // records loaded before stay until reloadVolumes.
    Replacement playDocument(std::string_view text, const std::vector<std::string>& keptMembers = {});
    bool isPlayingDocument() const { return file_ && file_->local; }
    // Loads every volume in order, as a start does, and opens the stages
    // marked open from the start (with one write to disk).
    void loadAllVolumes();
    // Forgets the loaded records and loads every volume again, current last,
    // as a start and then the choice of current would.
    void reloadVolumes(kGameType current);
    // The volume's records as the stage file (or the played document) holds
    // them, in file order; empty when it holds none.
    std::vector<StageData> getVolumeStages(kGameType type);

    // The stage file's name in the writable directory.
    static constexpr const char* kStageFileName = "data.json";
    // kStageFileName in the writable directory.
    static std::string stageFilePath();
    // The character picture of a question: "Common/images/chara/<id>/phone.png"
    // for a phone exchange, ".../chara.png" for anything else.
    static std::string getCharaImagePath(kSituationType type, int32_t charaId);

    // Number of elements of the volume's array in the stage file as it is
    // now; 0 when the file, the member or the array is missing or invalid.
    int32_t getAllStageCount(kGameType type);

    // Whether the stage file on disk is one valid JSON document.
    bool hasStageFile();
    // From now on, while the writable directory holds no readable stage
    // file, the stages come from the document at path (a resource name or a
    // full path), the one the game ships: read once, never written. The
    // stage file itself stays the downloaded one alone, and wins again as
    // soon as there is one. False (logged) when the document cannot be read.
    bool useBundledStages(const std::string& path);
    bool isUsingBundledStages();

    // The questions of one stage object, filed by situation in file order.
    static SectionMap parseSectionData(const rapidjson::Value& stage, int32_t charaId);

    // Progress, read from and written to the key-value store at once.
    int32_t getStageScore(kGameType type, int32_t stageId, kSituationType situation) const;
    // Stores score (and flushes) only when it beats the stored best.
    void setStageScore(kGameType type, int32_t stageId, kSituationType situation, int32_t score);
    void openStage(kGameType type, int32_t stageId);
    // Opens every listed stage with one flush (one transaction on disk).
    void openStages(const std::vector<std::pair<kGameType, int32_t>>& stages);
    bool isOpenStage(kGameType type, int32_t stageId) const;
    kStageStatus getStageStatus(kGameType type, int32_t stageId, kSituationType situation) const;
    static bool hasHeart(int32_t storedScore) { return storedScore >= kHeartScore; }
    // Whether the situation has a question a player can answer: one filed
    // under it with at least one answer text. A play of one without any
    // would show bubbles that answer nothing.
    static bool hasPlayableQuestion(const StageData& stage, kSituationType situation);

    // The hearts of a volume: those its stages' situations have earned, and
    // the most they can earn (two a stage, as the stage file is now).
    struct HeartCount {
        int32_t earned = 0;
        int32_t possible = 0;
    };
    HeartCount countHearts(kGameType type);

    // Forgets every loaded record and the kept stage file (tests).
    void reset();

private:
    friend class Singleton<StageManager>;
    StageManager() = default;

    struct FileStamp {
        uint64_t device = 0;
        uint64_t inode = 0;
        int64_t size = -1;
        int64_t modified = 0;
        int64_t changed = 0;
        bool operator==(const FileStamp&) const = default;
    };

    using Volume = std::shared_ptr<const std::vector<StageData>>;

    // The stage file as last read: every volume's records, or none when it
    // did not parse. Kept while the file on disk keeps the same stamp.
    struct StageFile {
        FileStamp stamp;
        // Wall-clock time (ns) taken just before the file was looked at.
        int64_t checkedAt = 0;
        bool parsed = false;
        // Built from the document this process wrote to the file (by rename
        // of a file only it writes): trusted while the stamp holds, without
        // waiting for the file to age.
        bool writtenHere = false;
        // A document played in place of the stage file: never read from disk.
        bool local = false;
        // One slot per volume, and a last one for the empty data name.
        std::array<Volume, kGameTypeCount + 1> volumes;
        std::array<int32_t, kGameTypeCount + 1> counts{};
    };

    static size_t slotFor(kGameType type);
    const StageFile& currentFile();
    const StageFile& storedFile();
    static FileStamp stampOf(const std::string& path);
    static std::unique_ptr<StageFile> readStageFile(const std::string& path);
    static std::unique_ptr<StageFile> fileOf(StageFileReading reading);
    bool canReuse(const FileStamp& stamp) const;

    std::unique_ptr<StageFile> file_;
    // The shipped document, serving while no stored file can be read.
    std::unique_ptr<StageFile> bundled_;
    // The winner of every stageId among all records loaded so far.
    std::unordered_map<int32_t, std::shared_ptr<const StageData>> latest_;
};
