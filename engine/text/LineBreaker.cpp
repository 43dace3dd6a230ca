#include "engine/text/LineBreaker.h"

#include "engine/platform/Log.h"

#include <linebreak.h>

#include <mutex>

namespace engine {

namespace {

// A stretch of text that ends at a break opportunity.
struct Segment {
    std::string text;      // including trailing spaces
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
    return ((lead & 0x07) << 18) | ((byte(at + 1) & 0x3F) << 12) | ((byte(at + 2) & 0x3F) << 6) | (byte(at + 3) & 0x3F);
}

// Small kana and the prolonged sound mark (line-break class CJ). The library
// resolves them the lenient way, as ideographs; Japanese typesetting keeps
// them off the start of a line, so a break before one is taken away.
bool isConditionalJapaneseStarter(uint32_t c) {
    switch (c) {
    case 0x3041: case 0x3043: case 0x3045: case 0x3047: case 0x3049: case 0x3063: case 0x3083: case 0x3085:
    case 0x3087: case 0x308E: case 0x3095: case 0x3096: case 0x30A1: case 0x30A3: case 0x30A5: case 0x30A7:
    case 0x30A9: case 0x30C3: case 0x30E3: case 0x30E5: case 0x30E7: case 0x30EE: case 0x30F5: case 0x30F6:
    case 0x30FC: case 0xFF70:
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
std::string wellFormed(const std::string& text) {
    std::string repaired;
    repaired.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const size_t length = wellFormedLength(text, at);
        if (length == 0) {
            repaired += "\xEF\xBF\xBD";
            ++at;
            continue;
        }
        repaired.append(text, at, length);
        at += length;
    }
    return repaired;
}

} // namespace

std::vector<std::string> LineBreaker::breakLines(const std::string& original, float maxWidth, const Measure& measure) {
    const std::string text = wellFormed(original);
    if (text != original) {
        Log::warning("Text", "text that is not valid UTF-8 is shown with replacement characters");
    }
    std::vector<std::string> lines;
    std::string current;
    for (const Segment& segment : segmentsOf(text)) {
        const std::string visible = withoutTrailingSpaces(withoutTrailingBreak(segment.text));
        if (maxWidth > 0 && !current.empty() && measure(withoutTrailingSpaces(current) + visible) > maxWidth) {
            lines.push_back(withoutTrailingSpaces(current));
            current.clear();
        }
        if (maxWidth > 0 && current.empty() && measure(visible) > maxWidth) {
            cutByCharacters(withoutTrailingBreak(segment.text), maxWidth, measure, lines, current);
        } else {
            current += withoutTrailingBreak(segment.text);
        }
        if (segment.mandatory) {
            lines.push_back(withoutTrailingSpaces(current));
            current.clear();
        }
    }
    const bool endsWithBreak = !text.empty() && text.back() == '\n';
    if (!current.empty() || lines.empty() || endsWithBreak) lines.push_back(withoutTrailingSpaces(current));
    return lines;
}

} // namespace engine
