#pragma once

#include <string>

namespace engine {
class Node;
}

// The music switch of the title and play screens: the music follows the
// sound flag, and the screen's "btn_music" shows the matching picture as both
// its normal and pressed image.
void showMusicState(engine::Node* screen, bool soundOn, const std::string& onImage,
                    const std::string& offImage);
