#pragma once

#include "game/data/StageManager.h"

#include <string>

// A configuration document (as the game downloads and stores it) whose one
// volume holds count characters and whose other volumes hold none. The
// characters alternate from a man (odd ids) to a woman (even ids); the first
// man and the first woman are open from the start, and every later one opens
// as the previous one of the same gender finishes a date. Each situation
// has one question, graded 2, 1, 0, 0.
//
// base is a document whose other members (settings, the trap table) are
// kept; "{}" gives a stage file alone.
std::string volumeDocument(int count, StageManager::kGameType volume = StageManager::kDate1,
                           const std::string& base = "{}");
