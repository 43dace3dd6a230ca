#include "engine/text/LineBreaker.h"

#include "engine/base/Log.h"

#include <linebreak.h>

#include <mutex>

namespace engine {

namespace {

// A stretch of text that ends at a break opportunity.
struct Segment {
    std::string text;       // including trailing spaces
    bool mandatory = false; // a line must end after it
};

size_t utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    return 4;
}

std::string withoutTrailingBreak(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

std::string withoutTrailingSpaces(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

uint32_t codePointAt(const std::string& text, size_t at) {
    const auto byte = [&](size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
    const unsigned lead = byte(at);
    if (lead < 0x80) return lead;
    if (lead < 0xE0) return ((lead & 0x1F) << 6) | (byte(at + 1) & 0x3F);
    if (lead < 0xF0) return ((lead & 0x0F) << 12) | ((byte(at + 1) & 0x3F) << 6) | (byte(at + 2) & 0x3F);
    return ((lead & 0x07) << 18) | ((byte(at + 1) & 0x3F) << 12) | ((byte(at + 2) & 0x3F) << 6) |
           (byte(at + 3) & 0x3F);
}

// Small kana and the prolonged sound mark (line-break class CJ). The library
// resolves them the lenient way, as ideographs; Japanese typesetting keeps
// them off the start of a line, so a break before one is taken away.
bool isConditionalJapaneseStarter(uint32_t c) {
    switch (c) {
    case 0x3041:
    case 0x3043:
    case 0x3045:
    case 0x3047:
    case 0x3049:
    case 0x3063:
    case 0x3083:
    case 0x3085:
    case 0x3087:
    case 0x308E:
    case 0x3095:
    case 0x3096:
    case 0x30A1:
    case 0x30A3:
    case 0x30A5:
    case 0x30A7:
    case 0x30A9:
    case 0x30C3:
    case 0x30E3:
    case 0x30E5:
    case 0x30E7:
    case 0x30EE:
    case 0x30F5:
    case 0x30F6:
    case 0x30FC:
    case 0xFF70:
        return true;
    default:
        return (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF67 && c <= 0xFF6F);
    }
}

std::vector<Segment> segmentsOf(const std::string& text) {
    static std::once_flag initialised;
    std::call_once(initialised, [] { init_linebreak(); });
    std::vector<char> breaks(text.size());
    set_linebreaks_utf8(reinterpret_cast<const utf8_t*>(text.data()), text.size(), "ja", breaks.data());
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (breaks[i] == LINEBREAK_ALLOWBREAK && isConditionalJapaneseStarter(codePointAt(text, i + 1))) {
            breaks[i] = LINEBREAK_NOBREAK;
        }
    }
    std::vector<Segment> segments;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool last = i + 1 == text.size();
        const char opportunity = breaks[i];
        if (opportunity != LINEBREAK_MUSTBREAK && opportunity != LINEBREAK_ALLOWBREAK) continue;
        // The end of the text is always a "must break"; it is not a line break of its own.
        const bool mandatory = opportunity == LINEBREAK_MUSTBREAK && !(last && text[i] != '\n');
        segments.push_back({text.substr(start, i + 1 - start), mandatory});
        start = i + 1;
    }
    if (start < text.size()) segments.push_back({text.substr(start), false});
    return segments;
}

// Cuts a piece that cannot fit on any line between characters.
void cutByCharacters(const std::string& piece, float maxWidth, const LineBreaker::Measure& measure,
                     std::vector<std::string>& lines, std::string& current) {
    for (size_t i = 0; i < piece.size();) {
        const size_t length = std::min(utf8Length(static_cast<unsigned char>(piece[i])), piece.size() - i);
        const std::string character = piece.substr(i, length);
        if (!current.empty() && measure(current + character) > maxWidth) {
            lines.push_back(current);
            current.clear();
        }
        current += character;
        i += length;
    }
}

// The length of the well-formed UTF-8 sequence at `at` (no overlong forms,
// no surrogates, nothing above U+10FFFF), or 0.
size_t wellFormedLength(const std::string& text, size_t at) {
    const auto byte = [&](size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
    const unsigned lead = byte(at);
    const auto continuation = [&](size_t i, unsigned low = 0x80, unsigned high = 0xBF) {
        return byte(i) >= low && byte(i) <= high;
    };
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return continuation(at + 1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
        return continuation(at + 1, low, high) && continuation(at + 2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
        return continuation(at + 1, low, high) && continuation(at + 2) && continuation(at + 3) ? 4 : 0;
    }
    return 0;
}

// The text with every byte that is not part of a well-formed UTF-8 sequence
// replaced by U+FFFD: the line-breaking library must never see malformed
// text (it stops the program on some), and such bytes show nothing anyway.
// The noncharacter U+FFFF is replaced too: the library reads it as the end
// of the text, and stops the program when more text follows.
std::string wellFormed(const std::string& text) {
    constexpr const char* kReplacement = "\xEF\xBF\xBD";
    std::string repaired;
    repaired.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const size_t length = wellFormedLength(text, at);
        if (length == 0) {
            repaired += kReplacement;
            ++at;
            continue;
        }
        if (length == 3 && codePointAt(text, at) == 0xFFFF) {
            repaired += kReplacement;
            at += length;
            continue;
        }
        repaired.append(text, at, length);
        at += length;
    }
    return repaired;
}

// A pause in the text: a segment whose visible end is a comma, a full stop,
// a question or exclamation mark, an ellipsis or a closing bracket.
bool endsWithPause(const std::string& visible) {
    if (visible.empty()) return false;
    size_t at = visible.size() - 1;
    while (at > 0 && (static_cast<unsigned char>(visible[at]) & 0xC0) == 0x80) --at;
    switch (codePointAt(visible, at)) {
    case ',':
    case '.':
    case '!':
    case '?':
    case ')':
    case 0x3001:
    case 0x3002:
    case 0x300D:
    case 0x300F:
    case 0x2026:
    case 0xFF01:
    case 0xFF09:
    case 0xFF0C:
    case 0xFF0E:
    case 0xFF1F:
        return true;
    default:
        return false;
    }
}

// A line that has to break may end at its last pause instead when the part
// before the pause takes at least this share of the width.
constexpr float kPauseShare = 0.5f;
// Whether a pause costs a line is tried by laying out the rest of the
// paragraph both ways; in a paragraph longer than this (far more than any
// bubble holds) only its last bytes are tried, so the work stays linear.
constexpr size_t kTriedBytes = 1024;

// Fills lines one after the other with the segments of a text.
class LineFiller {
public:
    // moreFollows: the last paragraph goes on after the segments.
    LineFiller(const std::vector<Segment>& segments, float maxWidth, const LineBreaker::Measure& measure,
               bool moreFollows)
        : segments_(segments), maxWidth_(maxWidth), measure_(measure), paragraphEnd_(segments.size()),
          bytesLeft_(segments.size()) {
        size_t end = segments.size(), bytes = moreFollows ? kTriedBytes + 1 : 0;
        for (size_t i = segments.size(); i-- > 0;) {
            if (segments[i].mandatory) end = i + 1, bytes = 0;
            bytes += segments[i].text.size();
            paragraphEnd_[i] = end;
            bytesLeft_[i] = bytes;
        }
    }

    // The lines of segments[from, to), the first of them starting with
    // current. With breakAtPauses, a full line ends at its last pause (see
    // kPauseShare) rather than at its last opportunity, so that a phrase is
    // not split across two lines, whenever its paragraph takes no more lines
    // for it.
    std::vector<std::string> fill(size_t from, size_t to, std::string current, bool breakAtPauses) const {
        std::vector<std::string> lines;
        size_t pause = 0; // bytes of current up to its last pause, 0 for none
        const auto endLine = [&](const std::string& line) {
            lines.push_back(withoutTrailingSpaces(line));
            pause = 0;
        };
        for (size_t i = from; i < to; ++i) {
            const Segment& segment = segments_[i];
            const std::string visible = withoutTrailingSpaces(withoutTrailingBreak(segment.text));
            const auto overflows = [&] {
                return maxWidth_ > 0 && !current.empty() &&
                       measure_(withoutTrailingSpaces(current) + visible) > maxWidth_;
            };
            if (overflows() && breakAtPauses && pause > 0 && pause < current.size() &&
                bytesLeft_[i] <= kTriedBytes &&
                measure_(withoutTrailingSpaces(current.substr(0, pause))) >= kPauseShare * maxWidth_ &&
                fill(i, paragraphEnd_[i], current.substr(pause), false).size() <=
                    fill(i, paragraphEnd_[i], "", false).size()) {
                const size_t end = pause;
                endLine(current.substr(0, end));
                current.erase(0, end);
            }
            if (overflows()) {
                endLine(current);
                current.clear();
            }
            if (maxWidth_ > 0 && current.empty() && measure_(visible) > maxWidth_) {
                cutByCharacters(withoutTrailingBreak(segment.text), maxWidth_, measure_, lines, current);
                pause = 0;
            } else {
                current += withoutTrailingBreak(segment.text);
            }
            if (endsWithPause(visible)) pause = current.size();
            if (segment.mandatory) {
                endLine(current);
                current.clear();
            }
        }
        if (!current.empty() || lines.empty()) lines.push_back(withoutTrailingSpaces(current));
        return lines;
    }

private:
    const std::vector<Segment>& segments_;
    float maxWidth_;
    const LineBreaker::Measure& measure_;
    std::vector<size_t> paragraphEnd_; // one past the segment that ends each segment's paragraph
    std::vector<size_t> bytesLeft_;    // bytes from each segment to its paragraph's end
};

} // namespace

std::vector<std::string> LineBreaker::breakLines(const std::string& original, float maxWidth,
                                                 const Measure& measure, bool moreFollows) {
    const std::string text = wellFormed(original);
    if (text != original) {
        Log::warning("Text",
                     "text that is not valid UTF-8 (or holds U+FFFF) is shown with replacement characters");
    }
    const std::vector<Segment> segments = segmentsOf(text);
    std::vector<std::string> lines =
        LineFiller(segments, maxWidth, measure, moreFollows).fill(0, segments.size(), "", true);
    // A text that ends with a line break ends with an empty line.
    if (!text.empty() && text.back() == '\n') lines.emplace_back();
    return lines;
}

} // namespace engine
