#pragma once

#include "engine/ui/WidgetCallbackHandler.h"
#include "game/data/StageManager.h"
#include "game/scenes/ClickHandlers.h"
#include "game/scenes/HostEventListeners.h"
#include "game/scenes/ReachabilityScene.h"
#include "game/scenes/T_NodeReader.h"

#include <string>

namespace engine {
class Scene;
}

// The title screen: the six volumes with their hearts, the music switch, the
// review and privacy links and the reward portal.
class TopScene : public ReachabilityScene, public engine::ui::WidgetCallbackHandler {
public:
    static engine::Scene* createScene();
    // Starts decoding the screen's pictures (on threads of their own) ahead of createScene.
    static void preloadPictures();

    bool init() override;
    void onEnter() override;
    // A tap has started the change to the stage select screen (on a page, it
    // may wait for the volume's pictures): further taps change nothing.
    bool isChangingScreen() const { return sceneChange_.isTaken(); }
    ClickCallback onLocateClickCallback(const std::string& callbackName) override;

    void onClickMusic();
    void onClickReview();
    void onClickRakuten();
    void onClickInfo();
    void onClickDate1();
    void onClickDate2();
    void onClickDate3();
    void onClickFriend1();
    void onClickFriend2();
    void onClickFriend3();
    void onClickStart();
    void updateBadge();

protected:
    template <class, class>
    friend class T_NodeReader;
    TopScene() = default;
    ~TopScene() override = default;

private:
    void setupOnFirstEnter();
    void startVolume(StageManager::kGameType volume);
    void showMusicState(bool soundOn);
    void onMovieReward();
    void onMovieClose();
    void onPortalClose();
    void listenForPortalClose();

    bool isFirstEnter = true;
    bool isStartEnable = false;
    SceneChangeGuard sceneChange_;
    // The movie's application-wide listeners capture this screen: they go with it.
    HostEventListeners hostListeners_;
};

class TopSceneReader : public T_NodeReader<TopSceneReader, TopScene> {};
