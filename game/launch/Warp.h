#pragma once

#include "game/data/PlayPoint.h"

#include <string>

// Starts the game straight on one question's play screen, as if the player
// had chosen its volume, character and situation and had come to that
// question without answering the ones before it (no points yet), with the
// volume's stage select screen beneath it: retiring or finishing returns
// there. The stage's lock and the stored progress are left as they are.
class Warp {
public:
    // "" once the screens are on their way; otherwise what is missing and
    // what there is instead, and nothing has changed.
    static std::string enter(const PlayPoint& point);
};
