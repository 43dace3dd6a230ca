/*
 * Finds where each member of a JSON object starts and ends, in one forward pass that parses no
 * value. Strings are stepped over whole, so brackets and commas inside them do not count. The
 * result is complete or nullopt, never a partial list. Its keys are views into the text, which
 * must outlive them.
 */
#include "game/data/JsonRootScan.h"

#include <cstring>

namespace {

size_t skipBlanks(std::string_view text, size_t at) {
    while (at < text.size() && isJsonBlank(text[at])) ++at;
    return at;
}

// One past the quote that closes the string whose opening quote is at
// start, or npos. An escaped quote is preceded by an odd run of backslashes.
size_t stringEnd(std::string_view text, size_t start) {
    size_t at = start + 1;
    while (at < text.size()) {
        const void* found = std::memchr(text.data() + at, '"', text.size() - at);
        if (!found) return std::string_view::npos;
        const auto quote = static_cast<size_t>(static_cast<const char*>(found) - text.data());
        // Counts back no further than the string's first character. In "a\\" two backslashes
        // precede the last quote, so it closes the string; in "a\" the single one escapes it and
        // the search goes on.
        size_t backslashes = 0;
        while (quote - backslashes > start + 1 && text[quote - backslashes - 1] == '\\') ++backslashes;
        if (backslashes % 2 == 0) return quote + 1;
        at = quote + 1;
    }
    return std::string_view::npos;
}

// One past the value starting at start, or npos.
size_t valueEnd(std::string_view text, size_t start) {
    // Needs start to lie inside the text; scanJsonRoot checks that before calling.
    const char first = text[start];
    if (first == '"') return stringEnd(text, start);
    if (first != '{' && first != '[') {
        size_t at = start;
        while (at < text.size() && !isJsonBlank(text[at]) && std::strchr(",}]", text[at]) == nullptr &&
               text[at] != '\0')
            ++at;
        // Nothing before the comma or bracket, as in {"a":,}, means there is no value.
        return at > start ? at : std::string_view::npos;
    }
    // Both kinds of bracket share one count, so a mismatched pair is left for the value's reader
    // to reject. The first character opens a bracket, so depth is at least 1 at each decrement and
    // cannot wrap.
    size_t depth = 0;
    for (size_t at = start; at < text.size();) {
        const char c = text[at];
        if (c == '"') {
            at = stringEnd(text, at);
            if (at == std::string_view::npos) return at;
            continue;
        }
        if (c == '{' || c == '[') ++depth;
        if (c == '}' || c == ']') {
            if (--depth == 0) return at + 1;
        }
        ++at;
    }
    return std::string_view::npos;
}

} // namespace

std::optional<std::vector<JsonRootMember>> scanJsonRoot(std::string_view text) {
    std::vector<JsonRootMember> members;
    size_t at = skipBlanks(text, 0);
    if (at == text.size() || text[at] != '{') return std::nullopt;
    at = skipBlanks(text, at + 1);
    // The empty object is settled here, so the loop can insist on a key each time, which also
    // rejects a comma before the closing brace.
    if (at < text.size() && text[at] == '}')
        return skipBlanks(text, at + 1) == text.size() ? std::optional(members) : std::nullopt;
    while (true) {
        if (at == text.size() || text[at] != '"') return std::nullopt;
        const size_t keyEnd = stringEnd(text, at);
        if (keyEnd == std::string_view::npos) return std::nullopt;
        // keyEnd is past the closing quote, so two quotes come off: for "ab" at 1, keyEnd is 5 and
        // the key is the 2 bytes from 2.
        const std::string_view key = text.substr(at + 1, keyEnd - at - 2);
        for (const char c : key) {
            if (c == '\\' || static_cast<unsigned char>(c) < 0x20) return std::nullopt;
        }
        at = skipBlanks(text, keyEnd);
        if (at == text.size() || text[at] != ':') return std::nullopt;
        at = skipBlanks(text, at + 1);
        if (at == text.size()) return std::nullopt;
        const size_t end = valueEnd(text, at);
        if (end == std::string_view::npos) return std::nullopt;
        // A repeated key is kept as a further entry.
        members.push_back({key, at, end});
        at = skipBlanks(text, end);
        if (at == text.size()) return std::nullopt;
        if (text[at] == '}') break;
        if (text[at] != ',') return std::nullopt;
        at = skipBlanks(text, at + 1);
    }
    return skipBlanks(text, at + 1) == text.size() ? std::optional(members) : std::nullopt;
}
