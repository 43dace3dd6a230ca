#pragma once

#include "game/data/StageManager.h"

#include <rapidjson/document.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What one reading of a stage file's text gives.
struct StageFileReading {
    static constexpr size_t kSlots = StageManager::kGameTypeCount + 1;

    // One JSON value and nothing after it but blanks.
    bool parsed = false;
    bool rootIsObject = false;
    // A bit per volume (StageManager's order) whose member, the first of its
    // name, holds an array: a stage list, empty or not.
    uint32_t stageLists = 0;
    // One of the six stage lists is there: the text is a stage file, not
    // some other object (a server's {"error": ...}).
    bool hasStageList() const { return stageLists != 0; }
    // One per volume, in StageManager's order, then the empty data name.
    std::array<std::vector<StageManager::StageData>, kSlots> volumes;
    // The members asked for, in that order; a null value when absent.
    std::vector<std::unique_ptr<rapidjson::Document>> kept;
};

// Reads the text of a stage file in one pass: the records of every volume's
// array are made as the text is read, without a document of the whole file,
// and the few other members asked for are kept as small documents of their
// own. It reads exactly as a look-up in the whole document would: of a member
// named more than once the first counts, whatever its type; a stage or a
// question that is not an object reads as one whose members are all missing;
// an integer counts only when it is a JSON integer that fits 32 bits; a
// string only when it is a JSON string. A UTF-8 byte-order mark in front of
// the value is skipped; one cut short, like anything after the value (a zero
// byte too), leaves the text unread.
class StageFileReader {
public:
    // Reads text in place: its strings are unescaped where they stand, so
    // the text is no longer the file's afterwards.
    static StageFileReading read(std::string& text, const std::vector<std::string>& keptMembers = {});
    // Reads text as it stands, leaving it as it was (a text that is also
    // being written elsewhere): no copy of it is made, its strings are
    // unescaped one at a time as they are read.
    static StageFileReading read(std::string_view text, const std::vector<std::string>& keptMembers = {});
    // Both readings of a large text (a megabyte or more) read its root's
    // members on several threads, the values where a quick scan found them,
    // and make of them what one reading would. Nullopt where the text is too
    // small, or cannot be read so (not an object the scan follows, a value
    // that does not read): then one reading of the whole decides.
    static std::optional<StageFileReading> readInParts(std::string_view text,
                                                       const std::vector<std::string>& keptMembers = {});
};
