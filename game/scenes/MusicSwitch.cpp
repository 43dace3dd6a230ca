/*
 * Starts or stops the music by the flag, then gives the screen's btn_music the matching picture
 * and switched state; where no such Button exists, only the music changes.
 */
#include "game/scenes/MusicSwitch.h"

#include "engine/ui/Button.h"
#include "game/app/SoundManager.h"

void showMusicState(engine::Node* screen, bool soundOn, const std::string& onImage,
                    const std::string& offImage) {
    if (soundOn) {
        SoundManager::getInstance().playBgm();
    } else {
        SoundManager::getInstance().stopBgm();
    }
    const std::string& image = soundOn ? onImage : offImage;
    if (auto* button = dynamic_cast<engine::ui::Button*>(screen->getChildByName("btn_music"))) {
        button->loadTextures(image, image, "");
        button->setSwitchedOn(soundOn);
    }
}
