/*
 * Measures and wraps UTF-8 text, with widths from SDL_ttf and break positions from the
 * line-breaking library. Wrapping first splits the text into pieces at the allowed breaks, then
 * fills lines greedily, measuring the line so far together with each new piece. An object holds
 * one open font and one count of TTF_Init, and gives both back when destroyed.
 */
#include "TextMeasure.h"

#include <SDL_ttf.h>
#include <linebreak.h>

#include <cstdint>
#include <mutex>

namespace {

void initOnce() {
    static std::once_flag once;
    std::call_once(once, [] { init_linebreak(); });
}

// Length of a character from its first byte: 0xE3 gives 3. The result is at least 1 for every
// byte, so the cutting loop in wrap moves on even over malformed text.
std::size_t utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    return 4;
}

std::uint32_t codePointAt(const std::string& text, std::size_t at) {
    // Bytes past the end read as 0, so a sequence cut short at the end of the text stays in range.
    // The bytes E3 83 BC give 0x3000 | 0xC0 | 0x3C = 0x30FC, the long-vowel mark.
    const auto byte = [&](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
    const unsigned lead = byte(at);
    if (lead < 0x80) return lead;
    if (lead < 0xE0) return ((lead & 0x1Fu) << 6) | (byte(at + 1) & 0x3Fu);
    if (lead < 0xF0) return ((lead & 0x0Fu) << 12) | ((byte(at + 1) & 0x3Fu) << 6) | (byte(at + 2) & 0x3Fu);
    return ((lead & 0x07u) << 18) | ((byte(at + 1) & 0x3Fu) << 12) | ((byte(at + 2) & 0x3Fu) << 6) |
           (byte(at + 3) & 0x3Fu);
}

// Small kana and the long-vowel mark: the library lets a line start with them,
// Japanese typesetting (and the game's labels) does not.
bool keepsOffLineStart(std::uint32_t c) {
    static constexpr std::uint32_t kSmall[] = {0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087,
                                               0x308E, 0x3095, 0x3096, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3,
                                               0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6, 0x30FC, 0xFF70};
    for (const std::uint32_t small : kSmall) {
        if (c == small) return true;
    }
    return (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF67 && c <= 0xFF6F);
}

// The text between two allowed breaks, with whether a "\n" ends it.
struct Piece {
    std::string text;
    bool forcedBreak = false;
};

std::vector<Piece> piecesOf(const std::string& text) {
    std::vector<char> breaks(text.size());
    set_linebreaks_utf8(reinterpret_cast<const utf8_t*>(text.data()), text.size(), "ja", breaks.data());
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        // The library puts a character's break on its last byte, so i + 1 is where the next
        // character starts. Forced breaks are left alone.
        if (breaks[i] == LINEBREAK_ALLOWBREAK && keepsOffLineStart(codePointAt(text, i + 1))) breaks[i] = LINEBREAK_NOBREAK;
    }
    std::vector<Piece> pieces;
    std::string current;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') current += text[i];
        const bool last = i + 1 == text.size();
        // A break on the last byte is not passed on as forced: "A\n" gives the one piece "A" and
        // no blank line after it, while "A\n\nB" keeps its blank line in the middle.
        if (breaks[i] == LINEBREAK_MUSTBREAK && !last) {
            pieces.push_back({current, true});
            current.clear();
        } else if (breaks[i] == LINEBREAK_ALLOWBREAK || last) {
            pieces.push_back({current, false});
            current.clear();
        }
    }
    return pieces;
}

}  // namespace

std::unique_ptr<TextMeasure> TextMeasure::create(const std::string& fontFile, int pixelSize) {
    initOnce();
    if (TTF_Init() != 0) return nullptr;
    TTF_Font* font = TTF_OpenFont(fontFile.c_str(), pixelSize);
    if (!font) {
        // Each successful TTF_Init needs its own TTF_Quit, here as no object exists to make the
        // call.
        TTF_Quit();
        return nullptr;
    }
    return std::unique_ptr<TextMeasure>(new TextMeasure(font, fontFile));
}

TextMeasure::TextMeasure(TTF_Font* font, std::string fontFile) : font_(font), fontFile_(std::move(fontFile)) {}

TextMeasure::~TextMeasure() {
    // The font must be closed while the library is still up, so this comes before TTF_Quit.
    TTF_CloseFont(font_);
    TTF_Quit();
}

float TextMeasure::width(const std::string& text) const {
    int w = 0;
    int h = 0;
    if (text.empty() || TTF_SizeUTF8(font_, text.c_str(), &w, &h) != 0) return 0.0f;
    return static_cast<float>(w);
}

float TextMeasure::lineHeight() const { return static_cast<float>(TTF_FontLineSkip(font_)); }

std::vector<std::string> TextMeasure::wrap(const std::string& text, float maxWidth) const {
    std::vector<std::string> lines;
    std::string line;
    for (const Piece& piece : piecesOf(text)) {
        // With maxWidth 100 and pieces 40 wide, two share a line and the third, reaching 120,
        // starts the next. A maxWidth of 0 or less leaves only the forced breaks.
        if (maxWidth > 0 && !line.empty() && width(line + piece.text) > maxWidth) {
            lines.push_back(line);
            line.clear();
        }
        if (maxWidth > 0 && width(piece.text) > maxWidth) {
            // No allowed break inside: cut between characters so every line fits.
            for (std::size_t i = 0; i < piece.text.size();) {
                const std::size_t n = utf8Length(static_cast<unsigned char>(piece.text[i]));
                const std::string character = piece.text.substr(i, n);
                // A single character wider than maxWidth still gets a line of its own; without the
                // empty check a blank line would come before it.
                if (!line.empty() && width(line + character) > maxWidth) {
                    lines.push_back(line);
                    line.clear();
                }
                line += character;
                i += n;
            }
        } else {
            line += piece.text;
        }
        if (piece.forcedBreak) {
            lines.push_back(line);
            line.clear();
        }
    }
    // Empty text has no pieces and still yields one empty line.
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}
