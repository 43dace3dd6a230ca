#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Splits UTF-8 text into lines no wider than a width, breaking only where the
// Unicode line-breaking rules (UAX #14) allow: between Japanese characters,
// but never before 。、」！？ or a small kana; after spaces in Latin text.
// "\n" always breaks. A full line ends at its last pause (a comma, full stop,
// question or exclamation mark, ellipsis or closing bracket) rather than
// mid-phrase when the part before the pause fills at least half the width and
// the text takes no more lines for it. A piece with no allowed break that is
// wider than the width on its own is cut between characters, so every line fits.
class LineBreaker {
public:
    // Width of a run of text in the same units as maxWidth.
    using Measure = std::function<float(const std::string& text)>;

    // maxWidth <= 0 means no wrapping: only "\n" breaks. moreFollows: text is
    // the beginning of a longer one, so its last paragraph does not end
    // where the text does (its lines are those of the longer text's beginning).
    static std::vector<std::string> breakLines(const std::string& text, float maxWidth,
                                               const Measure& measure, bool moreFollows = false);
};

} // namespace engine
