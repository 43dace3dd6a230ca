#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

// JSON's blanks: what may stand between its tokens and around its value.
inline bool isJsonBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The text after a UTF-8 byte-order mark at its start (an editor may put one
// there, and JSON lets a reader ignore it); the text itself without one. A
// mark cut short stays: it is not JSON.
inline std::string_view withoutByteOrderMark(std::string_view text) {
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    return text.substr(0, kMark.size()) == kMark ? text.substr(kMark.size()) : text;
}

// A JSON object's members found without reading their values: a quick pass
// over the text that follows strings and brackets only, so that the values
// can then be read apart (a large stage file, one volume per thread).
struct JsonRootMember {
    std::string_view key; // as written, between its quotes
    size_t begin = 0;     // the value's first byte
    size_t end = 0;       // one past its last
};

// The members of the object text holds (blanks around it allowed), in text
// order. Nullopt when the text is not an object the pass can follow: a key
// with an escape or a control character, a value whose brackets do not
// close, anything but blanks after the object. The values themselves are
// not checked: a reader of each one does that.
std::optional<std::vector<JsonRootMember>> scanJsonRoot(std::string_view text);
