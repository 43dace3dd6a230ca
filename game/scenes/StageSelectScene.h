#pragma once

#include "engine/base/Vec2.h"
#include "engine/ui/WidgetCallbackHandler.h"
#include "game/scenes/HostEventListeners.h"
#include "game/scenes/ReachabilityScene.h"
#include "game/scenes/T_NodeReader.h"

#include <functional>
#include <string>

namespace engine {
class Scene;
namespace ui {
class Text;
}
} // namespace engine

#ifndef QUILLMERE_SHORTCUT_TAPS
#error "QUILLMERE_SHORTCUT_TAPS is a build setting (game/CMakeLists.txt)"
#endif

// The characters of the current volume: a thumbnail per stage with its lock
// or its two hearts, the volume's heart total, and the section panel of the
// chosen character with its two situations.
//
// Two hidden shortcuts for testing the content open stages and store scores:
// QUILLMERE_SHORTCUT_TAPS taps on the heart frame (and every tap after) give
// the stages, one situation per tap, a score of 100; as many taps on the
// angel within one visit open every stage with 69 in both situations.
class StageSelectScene : public ReachabilityScene, public engine::ui::WidgetCallbackHandler {
public:
    // The tag of the lock over a closed stage's thumbnail.
    static constexpr int kLockTag = 99;
    // The tap count of both hidden shortcuts (a build setting, game/CMakeLists.txt).
    static constexpr int kShortcutTaps = QUILLMERE_SHORTCUT_TAPS;

    using Continuation = std::function<void()>;

    static engine::Scene* createScene();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    ClickCallback onLocateClickCallback(const std::string& callbackName) override;

    void onClickThumbnail(engine::Ref* sender);
    void onClickLine();
    void onClickDate();
    void onClickTitle();

    // Redraws every thumbnail; with animate, newly opened stages play the unlocking effect.
    void reloadList(bool animate);
    // Fills the section panel for the chosen stage.
    void redrawSection();
    void hideAngel(const Continuation& then);
    void hideSection(const Continuation& then);
    void showSection(const Continuation& then);

    int getSelectedStageId() const { return selectedStageId; }
    bool isTouchEnabled() const { return isTouchEnable; }

protected:
    template <class, class>
    friend class T_NodeReader;
    StageSelectScene() = default;
    ~StageSelectScene() override = default;

    // Escape goes back to the title as the title button does.
    bool onKey(const engine::EventKeyboard& key) override;

private:
    void setupOnFirstEnter();
    void countHearts();
    void onShortcutTouch(const engine::Vec2& location);
    void startPlay(int situation);

    bool isFirstEnter = true;
    int32_t selectedStageId = -1;
    bool isTouchEnable = false;
    int32_t angelTapCount = 0;
    int32_t heartTapCount = 0;
    engine::Vec2 angelHiddenPosition;
    engine::Vec2 sectionPosition;
    engine::Vec2 sectionHiddenPosition;
    engine::Node* angelNode = nullptr;
    engine::Node* sectionNode = nullptr;
    engine::ui::Text* heartLabel = nullptr;
    // The title button's movie listeners: they go with this screen, when it
    // leaves for a play, and when the movie is closed early, so that the
    // reward of another screen's movie never sends the player to the top.
    HostEventListeners hostListeners_;
};

class StageSelectSceneReader : public T_NodeReader<StageSelectSceneReader, StageSelectScene> {};
