#pragma once

#include "engine/base/AffineTransform.h"
#include "engine/base/Color3B.h"
#include "engine/base/Rect.h"
#include "engine/base/Ref.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;

// Runs the scene stack on a clock fed one frame at a time. A frame
// (mainLoop) does, in order: drain the main-thread queue, apply a scene
// change asked for before the scheduler runs, run the scheduler (actions,
// then node updates, then timers), apply the pending scene change, draw
// (when a renderer is attached), drain the autorelease pool, and when a
// scene ended for good in the frame, run the scene-ended handler.
//
// So a change asked for between frames or by the queue starts at the
// beginning of the next frame, and one asked for by a timer or an action
// starts at the end of the frame that asked: either way a 0.5 s fade ends
// 0.5 s of engine time after it was asked for.
class Director {
public:
    static Director* getInstance();

    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // --- scenes -------------------------------------------------------------
    // The first scene; with a scene already running it replaces it.
    void runWithScene(Scene* scene);
    // Ends the running scene (exited and cleaned up) and shows scene.
    void replaceScene(Scene* scene);
    // Keeps the running scene below (exited, not cleaned up) and shows scene.
    void pushScene(Scene* scene);
    // Ends the running scene and re-enters the one below; popping the last
    // scene ends the application.
    void popScene();
    // Like popScene, but through a fade of the given length and colour.
    void popSceneWithTransition(float duration, const Color3B& color = Color3B::black());
    Scene* getRunningScene() const { return runningScene_.get(); }
    size_t getSceneCount() const { return sceneStack_.size(); }
    bool isInTransition() const;
    // A scene change was asked for and starts with the next change point.
    bool hasPendingScene() const { return nextScene_ || endPending_; }

    // Runs at the end of a frame in which a scene ended for good (replaced or
    // popped, and cleaned up), once the frame's autorelease pool is drained:
    // what only that scene used is free to go then. By default the texture
    // cache lets go of the pictures that nothing uses (and does not keep).
    void setSceneEndedHandler(std::function<void()> handler) { sceneEndedHandler_ = std::move(handler); }

    // --- ending -------------------------------------------------------------
    bool isEndRequested() const { return endRequested_; }
    void setEndHandler(std::function<void()> handler) { endHandler_ = std::move(handler); }

    // --- resolution ---------------------------------------------------------
    // The design area is shown whole and centred in the frame, scaled evenly
    // (letterboxed on the long side). The program sets it; until it does,
    // the design area is the frame itself, a unit to a pixel.
    void setDesignResolution(float width, float height);
    bool hasDesignResolution() const { return designSize_.width > 0.0f && designSize_.height > 0.0f; }
    void setFrameSize(float width, float height);
    // The design resolution, else the frame's size.
    Size getWinSize() const;
    Size getFrameSize() const { return frameSize_; }
    Size getVisibleSize() const { return getWinSize(); }
    Vec2 getVisibleOrigin() const { return {}; }
    // Frame pixels per design unit.
    float getDesignScale() const { return designScale_; }
    // Where the design area lies in the frame, in pixels from the frame's
    // top-left corner (y down, as windows and host views count).
    Rect getViewportInFrame() const;
    // Design units (y up) to frame pixels (y down), and back for touches.
    AffineTransform getDesignToFrameTransform() const;
    AffineTransform getFrameToDesignTransform() const { return getDesignToFrameTransform().invert(); }
    Vec2 convertToFrame(const Vec2& designPoint) const {
        return getDesignToFrameTransform().apply(designPoint);
    }
    Vec2 convertToDesign(const Vec2& framePoint) const {
        return getFrameToDesignTransform().apply(framePoint);
    }

    // --- clock --------------------------------------------------------------
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }
    // While stopped, frames do nothing at all.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void mainLoop(float dt);
    // Engine seconds fed to mainLoop so far (while animating).
    double getTotalTime() const { return totalTime_; }
    uint64_t getTotalFrames() const { return totalFrames_; }

    // --- motion -------------------------------------------------------------
    // The player asked for less motion (the desktop's --reduced-motion, the
    // browser's prefers-reduced-motion): moves and scales reach their ends
    // at once, so a pulse holds still and a slide is an instant move, and
    // particle systems emit nothing. Every action still takes its whole
    // duration, so what follows it (a call-back, the next step of a
    // sequence) comes at the same time as with motion. Off by default.
    void setReducedMotion(bool reduced) { reducedMotion_ = reduced; }
    bool isReducedMotion() const { return reducedMotion_; }

    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }

    // Ends every scene (exited and cleaned up), clears the scheduler, the
    // listeners and the main-thread queue, drains the autorelease pool and
    // restores the defaults. For tests and shutdown.
    void reset();

private:
    Director();
    ~Director();

    void setNextScene(Scene* scene);
    bool isInStack(const Scene* scene) const;
    void leaveRunningScene();
    void applyPendingScene();
    void endAllScenes();
    void updateDesignScale();
    void restoreDefaults();
    void afterSceneEnded();

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;

    std::vector<RefPtr<Scene>> sceneStack_;
    RefPtr<Scene> runningScene_;
    RefPtr<Scene> nextScene_;
    bool endPending_ = false;
    bool endRequested_ = false;
    std::function<void()> endHandler_;
    std::function<void()> sceneEndedHandler_;
    bool sceneEnded_ = false;

    Size designSize_;
    Size frameSize_;
    float designScale_ = 1.0f;
    double animationInterval_ = 1.0 / 60.0;
    bool animating_ = true;
    bool reducedMotion_ = false;
    double totalTime_ = 0.0;
    uint64_t totalFrames_ = 0;
    Renderer* renderer_ = nullptr;
};

} // namespace engine
