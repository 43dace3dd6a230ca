#pragma once

#include "engine/base/Vec2.h"
#include "engine/ui/Mirror.h"
#include "engine/ui/WidgetCallbackHandler.h"
#include "game/scenes/ClickHandlers.h"
#include "game/scenes/HiddenShortcuts.h"
#include "game/scenes/HostEventListeners.h"
#include "game/scenes/ReachabilityScene.h"
#include "game/scenes/T_NodeReader.h"
#include "game/scenes/ThumbnailPages.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

class ThumbnailGrid;

namespace engine {
class Scene;
namespace ui {
class Button;
class Text;
} // namespace ui
} // namespace engine

// The characters of the current volume: a thumbnail per stage with its lock
// or its two hearts, the volume's heart total, and the section panel of the
// chosen character with its two situations.
//
// The layout's thumbnails "1", "2", ... are one page. A volume that fills
// less than a page shows its thumbnails with each row centred, the block of
// rows and the angel centred in their room. A volume with more characters
// gets thumbnails made like the layout's, named by stage number as well,
// and shows them a page at a time (ThumbnailPages); coming back from a play
// shows the page of the character just played. A stage that opens on a page
// out of sight plays its unlocking effect when its page comes into view.
//
// The heart frame and the angel hide two shortcuts for testing the content
// (HiddenShortcuts).
class StageSelectScene : public ReachabilityScene,
                         public engine::ui::WidgetCallbackHandler,
                         public engine::ui::MirrorSource {
public:
    // The tag of the lock over a closed stage's thumbnail.
    static constexpr int kLockTag = 99;

    using Continuation = std::function<void()>;

    static engine::Scene* createScene();
    // The screen made beneath a play it did not start (a warp to stageId;
    // -1 for none): coming back shows that character as after a play
    // started here, its page and, when it is open, its section panel.
    static engine::Scene* createSceneBeneathPlay(int stageId);

    bool init() override;
    // A thumbnail by its character's name (and whether it is locked).
    std::string mirrorButtonName(const engine::ui::Button& button,
                                 const engine::ui::MirrorNames& names) const override;
    void onEnter() override;
    void onExit() override;
    ClickCallback onLocateClickCallback(const std::string& callbackName) override;

    void onClickThumbnail(engine::Ref* sender);
    void onClickLine();
    void onClickDate();
    void onClickTitle();
    void onClickPrev();
    void onClickNext();

    // Redraws every thumbnail; with animate, newly opened stages play the unlocking effect.
    void reloadList(bool animate);
    // Fills the section panel for the chosen stage.
    void redrawSection();
    void hideAngel(const Continuation& then);
    void hideSection(const Continuation& then);
    void showSection(const Continuation& then);

    int getSelectedStageId() const { return selectedStageId; }
    // The page shown, from 0, and how many the volume fills (at least 1).
    int getPage() const { return pages_.page(); }
    int getPageCount() const { return pages_.count(); }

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
    void showPlayedStage();
    void arrangeThumbnails(int count);
    std::vector<engine::ui::Button*> thumbnailModels() const;
    void placePage(const ThumbnailGrid& grid, const std::vector<engine::ui::Button*>& models, int page);
    void openWaitingOnPage();
    void turnPage(int step);
    void drawThumbnail(int stageId, bool animate);
    void scheduleOpenEffect(int stageId);
    void playOpenEffect(int stageId);
    void countHearts();
    void onShortcutTouch(const engine::Vec2& location);
    void slideAway(engine::Node* node, const engine::Vec2& hiddenPosition, const Continuation& then);
    void startPlay(int situation);

    bool isFirstEnter = true;
    int32_t selectedStageId = -1;
    int32_t playedStageId_ = -1; // see createSceneBeneathPlay
    bool isTouchEnable = false;
    engine::Vec2 angelHiddenPosition;
    engine::Vec2 sectionPosition;
    engine::Vec2 sectionHiddenPosition;
    engine::Node* angelNode = nullptr;
    engine::Node* sectionNode = nullptr;
    engine::ui::Text* heartLabel = nullptr;
    engine::Node* thumbnails_ = nullptr;
    ThumbnailPages pages_;
    HiddenShortcuts shortcuts_;
    // Stages opened while their page was out of sight, and those whose effect is on its way.
    std::set<int> waitingToOpen_;
    std::set<int> opening_;
    // The title button's movie listeners: they go with this screen, when it
    // leaves for a play, and when the movie is closed early, so that the
    // reward of another screen's movie never sends the player to the top.
    HostEventListeners hostListeners_;
    SceneChangeGuard sceneChange_;
};

class StageSelectSceneReader : public T_NodeReader<StageSelectSceneReader, StageSelectScene> {};
