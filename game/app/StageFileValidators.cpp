/*
 * Remembers which version of the configuration the server last sent, as a small JSON object on
 * disk, so that the next request can ask for the document only if it changed. The record is made
 * from an answer and its text, stored, loaded at a later start and turned into conditional
 * headers. A record with neither a tag nor a date counts as empty: it yields no headers, matches
 * no text, and storing it removes the file. A missing or unreadable file also gives an empty
 * record, so the cost is a download in full.
 */
#include "game/app/StageFileValidators.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "game/data/StageManager.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

constexpr const char* kLogTag = "AppInfo";
// Longer than any tag or date a server sends; a longer one is not kept.
constexpr size_t kLongestValue = 1024;

// A value kept only when it could go back in a header as it is.
std::string keepable(const std::string& value) {
    // The name X only completes a header for the test; the value is what is judged. Values read
    // back from disk pass through here as well as those from an answer.
    if (value.size() > kLongestValue || !engine::isSendable({"X", value})) return "";
    return value;
}

// Always sixteen digits, filled from the last one back, so 0x2a becomes 000000000000002a.
std::string hex(uint64_t value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (size_t i = 16; i-- > 0; value >>= 4) text[i] = kDigits[value & 0xf];
    return text;
}

// Takes one to sixteen lower-case digits; sixteen fill the 64 bits, so the shift drops none. "1f"
// gives 1, then 1 * 16 + 15 = 31. After a bad digit, out holds the part read so far and must not
// be used.
bool parseHex(const char* text, size_t length, uint64_t& out) {
    if (length == 0 || length > 16) return false;
    out = 0;
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) return false;
        out = (out << 4) | static_cast<uint64_t>(digit);
    }
    return true;
}

// A missing member and one that is not a string both read as "". The explicit length keeps a null
// character inside the string from cutting it short.
std::string stringMember(const rapidjson::Value& object, const char* key) {
    const auto found = object.FindMember(key);
    if (found == object.MemberEnd() || !found->value.IsString()) return "";
    return std::string(found->value.GetString(), found->value.GetStringLength());
}

} // namespace

StageFileValidators StageFileValidators::of(const engine::HttpResponse& response, std::string_view text) {
    StageFileValidators validators;
    validators.etag = keepable(response.header("etag"));
    validators.lastModified = keepable(response.header("last-modified"));
    // The size is set even without a tag or a date; isEmpty looks at those two only, so such a
    // record still counts as empty.
    validators.size = text.size();
    // Only ever compared when there is something to send back.
    if (!validators.isEmpty()) validators.checksum = checksumOf(text);
    return validators;
}

std::string StageFileValidators::filePath() {
    return engine::FileUtils::getInstance().getWritablePath() + kFileName;
}

StageFileValidators StageFileValidators::load() {
    const std::string path = filePath();
    auto& files = engine::FileUtils::getInstance();
    // No file is an ordinary state, such as before the first download, so it is not logged.
    if (!files.isFileExist(path)) return {};
    const std::string text = files.getStringFromFile(path);
    StageFileValidators validators;
    if (!validators.read(text)) {
        engine::Log::warning(kLogTag,
                             path + " is not a validators file; the configuration is asked for in full");
        // A fresh record, not the local one: read may have filled in the checksum before it
        // failed.
        return {};
    }
    return validators;
}

bool StageFileValidators::read(const std::string& text) {
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    if (document.HasParseError() || !document.IsObject()) return false;
    const rapidjson::Value& root = document;
    const auto sizeMember = root.FindMember("size");
    // Size and checksum are required, since they tie the record to its text; a missing tag or date
    // merely reads as empty. IsUint64 turns away negative and fractional numbers.
    if (sizeMember == root.MemberEnd() || !sizeMember->value.IsUint64()) return false;
    const std::string sum = stringMember(root, "checksum");
    if (!parseHex(sum.c_str(), sum.size(), checksum)) return false;
    size = sizeMember->value.GetUint64();
    etag = keepable(stringMember(root, "etag"));
    lastModified = keepable(stringMember(root, "last_modified"));
    return true;
}

bool StageFileValidators::store() const {
    if (isEmpty()) return remove();
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("etag");
    writer.String(etag.c_str(), static_cast<rapidjson::SizeType>(etag.size()));
    writer.Key("last_modified");
    writer.String(lastModified.c_str(), static_cast<rapidjson::SizeType>(lastModified.size()));
    writer.Key("size");
    writer.Uint64(size);
    writer.Key("checksum");
    const std::string sum = hex(checksum);
    writer.String(sum.c_str(), static_cast<rapidjson::SizeType>(sum.size()));
    writer.EndObject();
    if (engine::FileUtils::getInstance().writeStringToFile(buffer.GetString(), filePath())) return true;
    engine::Log::error(kLogTag, "could not store the stage file's validators; the next start asks in full");
    // A record left from before would describe an earlier text, so it goes too. The result stays
    // false even when this removal works.
    remove();
    return false;
}

bool StageFileValidators::remove() {
    const std::string path = filePath();
    if (engine::FileUtils::getInstance().removeFileDurably(path)) return true;
    engine::Log::error(kLogTag, "cannot remove " + path + ": " + std::strerror(errno));
    return false;
}

bool StageFileValidators::belongsTo(std::string_view text) const {
    // The checksum reads the whole text, so it comes last, after the emptiness and size tests.
    return !isEmpty() && text.size() == size && checksumOf(text) == checksum;
}

std::vector<engine::HttpHeader> StageFileValidators::requestHeaders() const {
    if (isEmpty()) return {};
    std::error_code error;
    // With an error code, a missing stage file is reported rather than thrown, and leads to a
    // request without conditions.
    const auto stored = std::filesystem::file_size(StageManager::stageFilePath(), error);
    if (error || stored != size) return {};
    std::vector<engine::HttpHeader> headers;
    if (!etag.empty()) headers.push_back({"If-None-Match", etag});
    if (!lastModified.empty()) headers.push_back({"If-Modified-Since", lastModified});
    return headers;
}

// Eight bytes at a time, each folded in with a rotation and an odd
// multiplier: a change anywhere changes the sum (not proof against
// tampering, which a server's 304 does not need).
uint64_t StageFileValidators::checksumOf(std::string_view text) {
    constexpr uint64_t kMultiplier = 0x9e3779b97f4a7c15ull;
    const auto fold = [](uint64_t sum, uint64_t word) {
        sum ^= word;
        // 29 + 35 = 64, so the rotation loses no bits; multiplying by an odd number loses none
        // either, so two differing sums stay different through equal words that follow.
        sum = (sum << 29) | (sum >> 35);
        return sum * kMultiplier;
    };
    // The length is part of the start value because the tail is padded with zeros: without it, a
    // short text and the same text with a null character added would give one sum.
    uint64_t sum = 0xcbf29ce484222325ull ^ text.size();
    size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        uint64_t word = 0;
        // Copied rather than read through a cast pointer, as the text need not be aligned for a
        // 64-bit read.
        std::memcpy(&word, text.data() + at, 8);
        sum = fold(sum, word);
    }
    uint64_t tail = 0;
    if (at < text.size()) std::memcpy(&tail, text.data() + at, text.size() - at);
    // The tail is folded in even when it is zero. Twenty bytes make two words and a tail of four
    // bytes; sixteen make two words and a zero tail.
    return fold(sum, tail);
}
