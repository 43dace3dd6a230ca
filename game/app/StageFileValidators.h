#pragma once

#include "engine/platform/HttpMessage.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What the configuration server said identifies the version of the document
// it sent (its ETag and Last-Modified), kept beside the stage file with the
// size and checksum of the text they came with: they are only sent back, and
// a 304 Not Modified only trusted, for that very file. One thread at a time
// (the HTTP worker stores them with the file they came with).
struct StageFileValidators {
    std::string etag;
    std::string lastModified;
    uint64_t size = 0;
    uint64_t checksum = 0;

    bool isEmpty() const { return etag.empty() && lastModified.empty(); }

    // The validators of an answer, for its text; a value a header could not
    // carry back, or an unreasonably long one, is left out.
    static StageFileValidators of(const engine::HttpResponse& response, std::string_view text);
    // The stored ones; empty when there are none (and, with a log line, when
    // the file cannot be read as validators).
    static StageFileValidators load();
    // Stored in place of the old ones (atomically), or the old ones removed
    // when these are empty. False, with a log line, when that failed.
    bool store() const;
    // The stored ones removed for good (their directory synced): true when
    // there are none now. The stage file's replacement removes them just
    // before its rename and stores the new ones after it, so that after a
    // kill at any moment the validators on disk are the stored file's own
    // or there are none.
    static bool remove();

    bool belongsTo(std::string_view text) const;
    // If-None-Match and If-Modified-Since, when the stored stage file has
    // the size these came with (its checksum is checked on the answer);
    // none otherwise.
    std::vector<engine::HttpHeader> requestHeaders() const;

    static uint64_t checksumOf(std::string_view text);
    // Their file, beside the stage file (StageManager::kStageFileName).
    static constexpr const char* kFileName = "data.json.validators";
    static std::string filePath();

private:
    bool read(const std::string& text);
};
