#pragma once

#include <rapidjson/encodings.h>
#include <rapidjson/memorystream.h>

#include <cstddef>
#include <optional>
#include <string_view>

// The byte offset of the first sequence in text that is not well-formed
// UTF-8 (a stray byte, a cut or overlong sequence, a surrogate, a code
// beyond U+10FFFF), or nothing. The game shows such bytes as U+FFFD.
inline std::optional<size_t> firstInvalidUtf8(std::string_view text) {
    struct Discard {
        void Put(char) {}
    };
    rapidjson::MemoryStream stream(text.data(), text.size());
    Discard sink;
    while (stream.Tell() < text.size()) {
        const size_t at = stream.Tell();
        if (!rapidjson::UTF8<>::Validate(stream, sink)) return at;
    }
    return std::nullopt;
}
