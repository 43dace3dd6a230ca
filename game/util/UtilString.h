#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

// Formatting, cutting, trimming and replacing in byte strings.
class UtilString {
public:
    // printf's formatting, into a string as long as the result needs. The
    // compiler checks every call's arguments against its format, so the
    // format is a literal. A null format, or one printf refuses, gives "".
    [[gnu::format(printf, 1, 2)]] static std::string format(const char* format, ...);
    // The same with the arguments as a va_list, for a format the compiler
    // cannot see: its caller must have checked its shape against the arguments.
    [[gnu::format(printf, 1, 0)]] static std::string formatList(const char* format, va_list arguments);

    // Cuts text at every character of separators. Empty stretches give no
    // piece; every piece is trimmed of blanks and quotes (and kept even when
    // that leaves it empty).
    static std::vector<std::string> split(const std::string& text, const std::string& separators);

    // The stretch of text between its first and last character not in
    // characters; empty when there is none.
    static std::string trim(const std::string& text, const char* characters);

    // Every occurrence of from replaced by to, left to right, searching on
    // after the inserted text. An empty from changes nothing.
    static std::string replace(const std::string& text, const std::string& from, const std::string& to);

    // Characters of UTF-8 text, counted by their lead bytes.
    static int32_t getUTF8StringLength(const std::string& text);

    // count decimal digits from the platform's strong random source.
    static std::string getRandomString(int count);

    // The value for key in the "Localizable.strings" of the platform's
    // language ("ja.lproj", or "en.lproj" when it holds the file), or
    // fallback. The result stays valid until the process ends.
    static const char* LocalizedString(const char* key, const char* fallback);

    // The characters split() trims: space, tab, vertical tab, CR, LF, '"', '\''.
    static constexpr const char* kTrimCharacters = " \t\v\r\n\"'";
};
