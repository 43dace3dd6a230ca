#pragma once

#include "contentcheck/ContentFinding.h"

#include <string>
#include <vector>

// Checks a text-resource file ("Localizable.strings") against what the
// game's own reader makes of it. Every line is meant as one entry
// "key" = "value"; and the finding, placed at the line, says where the game
// reads something else: a byte-order mark or a comment that becomes part of
// a key, a key without a value, a value cut at "=" or ";" or stripped of
// blanks and quotes at its ends, a key given twice, bytes that are not UTF-8.
std::vector<ContentFinding> checkTextResourceLines(const std::string& text);

// The lines' findings, then, placed at no line, the texts the game looks up
// (TextResourceKeys) that it finds empty, and a share text or a privacy
// address the game does not use as it is meant (its own rules: the finish
// screen's share format, the address opener's schemes).
std::vector<ContentFinding> checkTextResources(const std::string& text);
