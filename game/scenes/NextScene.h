#pragma once

#include "engine/ui/WidgetCallbackHandler.h"
#include "game/scenes/ClickHandlers.h"
#include "game/scenes/ReachabilityScene.h"
#include "game/scenes/T_NodeReader.h"

#include <string>

namespace engine {
class Node;
class Scene;
} // namespace engine

// Between two questions: moves the play on by one question and shows how
// many are left; after the last one closes the situation (best score, the
// next character, the retention and portal events, interstitial pacing).
class NextScene : public ReachabilityScene, public engine::ui::WidgetCallbackHandler {
public:
    static engine::Scene* createScene();

    bool init() override;
    void onEnter() override;
    ClickCallback onLocateClickCallback(const std::string& callbackName) override;

    void onClickNext();
    void onClickFinish();

protected:
    template <class, class>
    friend class T_NodeReader;
    NextScene() = default;
    ~NextScene() override = default;

private:
    void setupOnFirstEnter();
    // The balloon that pulses: the one of the questions-left container.
    engine::Node* showQuestionsLeft(int rest);
    // The balloon of the finish container, after the situation is closed.
    engine::Node* closeSituation();
    void openNextCharacter();
    void sendRetentionOnce();
    void pacingInterstitial();

    bool isFirstEnter = true;
    bool isInterstitialPending = false;
    SceneChangeGuard sceneChange_;
};

class NextSceneReader : public T_NodeReader<NextSceneReader, NextScene> {};
