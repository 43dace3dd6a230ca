/*
 * Reads one text in two ways and reports where they part: as the table Localize::parse makes of
 * it, and line by line as the entries its author wrote. Run holds both readings. Its findings()
 * handles the byte-order mark, then sends the lines through checkLine, and an entry with a value
 * whose key is new goes on to compare, which looks it up in the table. Its uses() starts from the
 * other end, with the keys the game asks for, and needs nothing from the line pass.
 */
#include "contentcheck/TextResourceCheck.h"

#include "contentcheck/Utf8Check.h"
#include "engine/platform/UrlOpener.h"
#include "game/scenes/FinishScene.h"
#include "game/util/Localize.h"
#include "game/util/TextResourceKeys.h"
#include "game/util/UtilString.h"

#include <cstdio>
#include <map>
#include <optional>
#include <string_view>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The carriage return counts as a blank because linesOf splits at "\n" alone: in a file with
// "\r\n" ends, each line would otherwise end in "\r" and fail the test for a closing ";".
constexpr std::string_view kBlanks = " \t\r";

// One line as its author wrote it.
struct Line {
    int number = 0;
    // A view into the checked text, not a copy: it is valid as long as that text is.
    std::string_view text;
};

// An entry as written: "key" = "value"; or, without a value, "key"; or "key" = ;.
struct Entry {
    std::string key;
    // Nothing when no value is written, an empty string for "key" = "";. checkLine gives both the
    // same finding.
    std::optional<std::string> value;
};

std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The result is never empty, which byteOrderMark relies on when it takes front(): an empty text
// gives one empty line. A text ending in a newline gives an empty last line, which checkLine
// passes over.
std::vector<Line> linesOf(std::string_view text) {
    std::vector<Line> lines;
    int number = 1;
    // The test is <= so that the empty line after a final newline is still made. For "a\nb" (size
    // 3) the lines start at 0 and 2; then start becomes 4 and the loop ends.
    for (size_t start = 0; start <= text.size(); ++number) {
        const size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back({number, text.substr(start, end - start)});
        start = end + 1;
    }
    return lines;
}

// The entry a line is written as, or nothing when it is not written as one.
std::optional<Entry> writtenEntry(std::string_view line) {
    line = trimmed(line);
    if (line.size() < 2 || line.front() != '"') return std::nullopt;
    // The key ends at the first quote after its opening one, so a written key never contains a
    // quote.
    const size_t keyEnd = line.find('"', 1);
    if (keyEnd == std::string_view::npos) return std::nullopt;
    Entry entry{std::string(line.substr(1, keyEnd - 1)), std::nullopt};
    std::string_view rest = trimmed(line.substr(keyEnd + 1));
    if (rest == ";") return entry;
    if (rest.empty() || rest.front() != '=') return std::nullopt;
    rest = trimmed(rest.substr(1));
    if (rest == ";") return entry;
    // The value runs to the last quote of the line, so quotes inside it belong to it. Two entries
    // on one line, "a" = "b"; "c" = "d";, thus give the key a the value b"; "c" = "d, and compare
    // then sees that the table differs.
    const size_t valueEnd = rest.rfind('"');
    // An end at 0 means that the opening quote is the only one. What follows the closing quote
    // must be ";" and nothing else, so a comment after the entry makes the line no entry.
    if (rest.empty() || rest.front() != '"' || valueEnd == 0 || trimmed(rest.substr(valueEnd + 1)) != ";")
        return std::nullopt;
    entry.value = std::string(rest.substr(1, valueEnd - 1));
    return entry;
}

// Text as a message shows it: control characters and the byte-order mark
// spelt out, and of a long text its beginning and its length.
std::string shown(std::string_view text) {
    constexpr int kMostShown = 60;
    std::string out = "\"";
    int characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so the cut
        // falls before a whole character. With 75 characters, the 61st stops the copying: total
        // starts at 60, and the loop from i on adds the other 15.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && ++characters > kMostShown) {
            int total = characters - 1;
            for (size_t j = i; j < text.size(); ++j)
                total += (static_cast<unsigned char>(text[j]) & 0xC0) != 0x80;
            return out + "\"\xE2\x80\xA6 (" + std::to_string(total) + " characters)";
        }
        if (text.substr(i, kByteOrderMark.size()) == kByteOrderMark) {
            out += "\\uFEFF";
            // Skips two bytes here; the loop's own step skips the third.
            i += kByteOrderMark.size() - 1;
        } else if (text[i] == '\n') {
            out += "\\n";
        } else if (text[i] == '\r') {
            out += "\\r";
        } else if (text[i] == '\t') {
            out += "\\t";
        } else if (static_cast<unsigned char>(text[i]) < 0x20 || text[i] == 0x7F) {
            out += UtilString::format("\\u%04X", static_cast<unsigned char>(text[i]));
        } else {
            out += text[i];
        }
    }
    return out + "\"";
}

// Why the game's reading of a written key or value (what) differs from it.
std::string whyCut(std::string_view written, const char* what) {
    // Called once a difference is known, to name its likeliest cause. The first reason that fits
    // wins: a text with both a ";" and blanks at its ends is explained by the ";". The last reason
    // is what remains when neither of the others applies.
    if (written.find_first_of(";=") != std::string_view::npos)
        return "it cuts every entry at \";\" and \"=\", also inside quotes";
    if (Localize::trim(std::string(written), Localize::kTrimCharacters) != written)
        return std::string("it drops blanks, quotes and apostrophes at the ends of a ") + what;
    return "it reads this line into the entry before it, which has no \";\"";
}

// Keeps a reference to the text, which must therefore outlive it; both functions below use a Run
// within a single call.
class Run {
public:
    explicit Run(const std::string& text) : text_(text), table_(Localize::parse(text)) {
        for (const auto& [key, value] : table_) {
            const size_t quote = key.rfind('"');
            // Files a table key that has swallowed earlier text under the key its author meant: //
            // note "title is found by title. When two keys share a tail, emplace keeps the first
            // in the table's order.
            if (quote != std::string::npos) byTail_.emplace(key.substr(quote + 1), key);
        }
    }

    // What the game does with the texts it looks up: each must be there, and
    // the share text and the privacy address must be of a shape the game uses.
    std::vector<ContentFinding> uses() const {
        std::vector<ContentFinding> found;
        const auto report = [&found](const std::string& message) { found.push_back({"", message}); };
        for (const TextResourceKeys::Use& use : TextResourceKeys::kUses) {
            const std::string value = Localize::getString(table_, use.key);
            // The test for an empty value comes first, so a missing share text or address gets one
            // finding and not a second one about its shape.
            if (value.empty()) {
                report("the game finds no text for " + shown(use.key) + ": " + use.withoutIt);
            } else if (use.key == std::string_view(TextResourceKeys::kShareTextFinish) &&
                       !FinishScene::isShareFormat(value)) {
                report(
                    shown(use.key) + " " + shown(value) +
                    " is not one integer conversion (%d or %i) followed by one string conversion (%s), with "
                    "%% for a percent sign: the game does not use it as a format, and shares it as it stands "
                    "with the score and the link after it");
            } else if (use.key == std::string_view(TextResourceKeys::kPrivacyUrl) &&
                       !engine::UrlOpener::isOpenableAddress(value)) {
                report(shown(use.key) + " " + shown(value) +
                       " is not an http, https or mailto address: the game does not open it");
            }
        }
        return found;
    }

    std::vector<ContentFinding> findings() {
        byteOrderMark();
        std::map<std::string, int> firstLines;
        for (const Line& line : linesOf(text_)) {
            // The mark is taken off the first line, and its 3 bytes are the length of
            // kByteOrderMark. Left on, it would stand before the opening quote, and writtenEntry
            // would not see an entry there.
            const std::string_view content =
                line.number == 1 && text_.rfind(kByteOrderMark, 0) == 0 ? line.text.substr(3) : line.text;
            checkLine(line.number, content, firstLines);
        }
        // Gives the collected list away. uses() builds a list of its own, so it can still be
        // called after this.
        return std::move(findings_);
    }

private:
    static std::string place(int line) { return "line " + std::to_string(line); }
    void report(int line, const std::string& message, bool warning = false) {
        findings_.push_back({place(line), message, warning});
    }

    // The table decides how serious the mark is: if a key begins with it, the first key is spoilt
    // and the finding is a full one; if none does, it is a warning.
    void byteOrderMark() {
        if (text_.rfind(kByteOrderMark, 0) != 0) return;
        for (const auto& [key, value] : table_) {
            if (key.rfind(kByteOrderMark, 0) != 0) continue;
            // Reads the first line again without the mark, to name the lost key. When that line is
            // not an entry, the message leaves the name out.
            const std::optional<Entry> first =
                writtenEntry(linesOf(text_).front().text.substr(kByteOrderMark.size()));
            report(1, "the file starts with a UTF-8 byte-order mark, which the game reads as part of the "
                      "first key" +
                          (first ? ": " + shown(first->key) + " is not found" : std::string()) +
                          "; save the file as UTF-8 without a byte-order mark");
            return;
        }
        report(
            1,
            "the file starts with a UTF-8 byte-order mark; the game skips it, but save the file without one: "
            "a reader that does not skip it loses the first key",
            true);
    }

    // What the game made of a written key that text before it on its line
    // or earlier lines joined: a key of the game's table that ends in a quote
    // and that key.
    std::optional<std::string> readAs(const std::string& key) const {
        const auto found = byTail_.find(key);
        if (found == byTail_.end()) return std::nullopt;
        return found->second;
    }

    // The tests run from the coarsest to the finest, and apart from the UTF-8 test each one that
    // reports ends the check of the line, so that one mistake does not bring follow-up findings.
    void checkLine(int number, std::string_view content, std::map<std::string, int>& firstLines) {
        if (trimmed(content).empty()) return;
        // Does not return: a line with bad bytes can still be an entry and is checked further. The
        // offset counts from 0, the message from 1.
        if (const std::optional<size_t> bad = firstInvalidUtf8(content)) {
            report(number, "is not valid UTF-8 at byte " + std::to_string(*bad + 1) +
                               " of the line: the game shows \xEF\xBF\xBD (U+FFFD) there");
        }
        const std::optional<Entry> entry = writtenEntry(content);
        // Tries the line again with a ";" added: if that makes it an entry, the ";" is all it
        // lacks. The joined string is a temporary, which is enough because Entry copies its texts.
        if (!entry && writtenEntry(std::string(content) + ";")) {
            report(number, "has no \";\" at its end: the game reads the next line into its value");
            return;
        }
        if (!entry) {
            const bool cut = content.find(';') != std::string_view::npos;
            report(number,
                   std::string("is not an entry written \"key\" = \"value\";: the game has no comments, ") +
                       (cut ? "and cuts this line at \";\" like entries"
                            : "and reads this text into the key after it"));
            return;
        }
        const auto [first, fresh] = firstLines.emplace(entry->key, number);
        if (!fresh) {
            report(number, shown(entry->key) + " is given again: the game reads the one on line " +
                               std::to_string(first->second));
            // The table holds one value for each key, so comparing a repeated entry with it would
            // blame this line for the other's value.
            return;
        }
        if (!entry->value || entry->value->empty()) {
            report(number, shown(entry->key) + " has no value: a look-up of it gives an empty text");
            return;
        }
        compare(number, *entry);
    }

    // Needs an entry with a value, which checkLine makes sure of. A key in the table is judged by
    // its value; a key not there is first sought as the tail of a longer key, and only then
    // explained by its own characters.
    void compare(int number, const Entry& entry) {
        const auto found = table_.find(entry.key);
        if (found != table_.end()) {
            if (found->second == *entry.value) return;
            report(number, shown(entry.key) + ": the game reads the value as " + shown(found->second) + ": " +
                               whyCut(*entry.value, "value"));
            return;
        }
        const std::optional<std::string> read = readAs(entry.key);
        if (read && read->rfind(kByteOrderMark, 0) == 0 && number == 1) return; // the mark's own finding
        if (read) {
            report(number, shown(entry.key) + ": the game does not find it: it reads the key as " +
                               shown(*read) + ", with the text after the \";\" before it");
            return;
        }
        report(number, shown(entry.key) + ": the game does not find it: " + whyCut(entry.key, "key"));
    }

    const std::string& text_;
    const std::map<std::string, std::string> table_;
    // The keys of the table with a quote in them, by what follows their last quote.
    std::map<std::string, std::string> byTail_;
    std::vector<ContentFinding> findings_;
};

} // namespace

std::vector<ContentFinding> checkTextResourceLines(const std::string& text) { return Run(text).findings(); }

std::vector<ContentFinding> checkTextResources(const std::string& text) {
    Run run(text);
    std::vector<ContentFinding> findings = run.findings();
    const std::vector<ContentFinding> uses = run.uses();
    findings.insert(findings.end(), uses.begin(), uses.end());
    return findings;
}
