#pragma once

#include <map>
#include <string>
#include <vector>

// Per-build settings and texts read from "Localizable.strings": lines of a
// quoted key, "=", a quoted value and ";". The file is read through the
// engine's search paths on the first look-up that finds it non-empty, and the
// table is then kept until the process ends. The language is Japanese
// ("jp") until whoever knows the device's language says otherwise (the
// launch, which asks the host). Main thread only.
class Localize {
public:
    static constexpr const char* kJapanese = "jp";

    // The language whose texts and pictures are looked up: "jp" reads
    // "Localizable.strings" and "image/", any other code
    // "Localizable_<code>.strings" and "image_<code>/". A new code forgets
    // the table read for the old one.
    static void setLanguageCode(const std::string& code);
    static const std::string& getLanguageCode();

    // The value stored for key, with every "\n" pair turned into a line
    // feed; empty when the key is unknown or the file cannot be read.
    static std::string getString(const std::string& key);
    // The same look-up in a table parse() made.
    static std::string getString(const std::map<std::string, std::string>& table, const std::string& key);

    // "image/" + path for Japanese, "image_<code>/" + path otherwise.
    static std::string getImagePath(const std::string& path);

    // Cuts text at every character of separators. Empty stretches give no
    // piece; every piece is trimmed of blanks and quotes (and kept even when
    // that leaves it empty).
    static std::vector<std::string> split(const std::string& text, const std::string& separators);

    // The stretch of text between its first and last character not in
    // characters; empty when there is none.
    static std::string trim(const std::string& text, const char* characters);

    // The pairs of a whole file's text: entries cut at ";", each cut at "=";
    // an entry with two pieces or more gives key and value, the first pair of
    // a key wins. A UTF-8 byte-order mark at the start is skipped.
    static std::map<std::string, std::string> parse(const std::string& text);

    // The characters split() trims: space, tab, vertical tab, CR, LF, '"', '\''.
    static constexpr const char* kTrimCharacters = " \t\v\r\n\"'";

    // Forgets the table and the language, as in a new process (tests).
    static void reset();
};
