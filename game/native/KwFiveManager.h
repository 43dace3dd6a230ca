#pragma once

// The game's manager of the one FIVE rectangle: configures the FIVE SDK and
// shows, places and removes the current slot. Main thread only.
class KwFiveManager {
public:
    // Configures the SDK with the build's FIVE application id
    // ("five_app_id_android"), the custom-layout format only, no test ads,
    // and lets it load.
    static void setupFIVEAd();
    // Replaces the current slot by a new one for the build's rectangle slot
    // id ("five_rectangle_id_android") and puts it on the screen when its ad
    // is ready at once: centred, 140 px above the centre for the trap place,
    // 150 px above the bottom edge for the others. A slot that is not ready
    // stays current but unseen.
    static void showFIVERectangle(int place);
    // Takes the current slot off the screen and releases it; nothing without one.
    static void hideFIVERectangle();
};
