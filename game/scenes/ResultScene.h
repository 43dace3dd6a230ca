#pragma once

#include "engine/ui/Mirror.h"
#include "engine/ui/WidgetCallbackHandler.h"
#include "game/data/StageManager.h"
#include "game/scenes/ClickHandlers.h"
#include "game/scenes/ReachabilityScene.h"
#include "game/scenes/T_NodeReader.h"
#include "game/util/UtilDate.h"

#include <functional>
#include <string>

namespace engine {
class Action;
class Scene;
} // namespace engine

// The reaction to one answer: background, character, balloon and particles
// for the grade, the bottom rectangle, the trap turn counting, the reading
// time measurement and the interstitial pacing on OK.
class ResultScene : public ReachabilityScene,
                    public engine::ui::WidgetCallbackHandler,
                    public engine::ui::MirrorSource {
public:
    using Clock = std::function<UtilDate::TimeWithMillSecond()>;

    static engine::Scene* createScene(StageManager::kScore score);

    // The wall clock that reading times are measured with; an empty clock
    // goes back to UtilDate::getCurrentTimeWithSecond (tests drive it).
    static void setClock(Clock clock);

    bool init() override;
    void onEnter() override;
    ClickCallback onLocateClickCallback(const std::string& callbackName) override;

    void setScore(StageManager::kScore value) { score = value; }
    StageManager::kScore getScore() const { return score; }

    // The grade in words, then the character's reply.
    std::string mirrorAnnouncement(const engine::ui::MirrorNames& names) const override;

    void onClickOk();
    void onClickReport();
    bool isTrapOpen() const;

    void startMeasurementTiming();
    void measurementTiming();
    void resetMeasurementTiming();
    // The trap delay in seconds from the mean of the stored reading times.
    float getTimingShowAd();

    // The stored reading times after one more reading of elapsedSeconds:
    // at most three, oldest first, whole seconds, never negative.
    static std::string appendReading(const std::string& stored, double elapsedSeconds);

protected:
    template <class, class>
    friend class T_NodeReader;
    ResultScene() = default;
    ~ResultScene() override = default;

private:
    void setupOnFirstEnter();
    void openTrapAd();

    bool isFirstEnter = true;
    engine::Action* trapAction = nullptr; // not owned; the pending trap opening
    StageManager::kScore score = StageManager::kScoreBad;
    UtilDate::TimeWithMillSecond measureStartTime{};
    bool isMeasuring = false;
    bool isTrapPending = false;
    SceneChangeGuard sceneChange_;
};

class ResultSceneReader : public T_NodeReader<ResultSceneReader, ResultScene> {};
