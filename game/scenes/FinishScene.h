#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"
#include "engine/scene/RenderTexture.h"
#include "engine/ui/Mirror.h"
#include "engine/ui/WidgetCallbackHandler.h"
#include "game/scenes/ClickHandlers.h"
#include "game/scenes/ReachabilityScene.h"
#include "game/scenes/T_NodeReader.h"

#include <functional>
#include <string>

namespace engine {
class LayerColor;
class Node;
class Scene;
} // namespace engine

// The end of a conversation: the total in a balloon, a screenshot of the
// upper part for sharing, share and review buttons, the look back at the
// answers (AnswerReviewScene, pushed above and closed back to this screen),
// and the way back to the stage select screen (through the review request
// on some finishes).
class FinishScene : public ReachabilityScene,
                    public engine::ui::WidgetCallbackHandler,
                    public engine::ui::MirrorSource {
public:
    static engine::Scene* createScene();

    // Design units cut from the bottom of the window by the capture.
    static constexpr float kCaptureCut = 650.0f;
    static constexpr const char* kScreenshotName = "screenshot.png";

    bool init() override;
    void onEnter() override;
    ClickCallback onLocateClickCallback(const std::string& callbackName) override;

    // Captures the upper part of the screen into "screenshot.png", then
    // calls then (also when the capture is refused).
    void screenShot(const std::function<void()>& then);

    void onClickShare();
    void onClickReview();
    void onClickAnswers();
    void onClickFinish();

    const std::string& getScreenshotPath() const { return screenshotPath; }
    bool isButtonsReady() const { return isReady; }

    // The score and the closing words, once the buttons are up.
    std::string mirrorAnnouncement(const engine::ui::MirrorNames& names) const override;

    // The share text: format must hold exactly one integer conversion followed
    // by one string conversion (and any "%%"); any other text is used as it
    // stands with the score and the link appended after a space.
    static std::string formatShareText(const std::string& format, int score, const std::string& link);
    // True when formatShareText uses format as a format, not as it stands.
    static bool isShareFormat(const std::string& format);

protected:
    template <class, class>
    friend class T_NodeReader;
    FinishScene() = default;
    ~FinishScene() override = default;

private:
    void capture(const std::function<void()>& then);
    void onCaptured(const std::string& fullPath, const std::function<void()>& then);
    void popIn();
    void back();
    engine::Node* captureContainer() const;

    bool isFirstEnter = true;
    bool isReady = false;
    std::string screenshotPath;
    engine::LayerColor* cover_ = nullptr;          // a child while the capture runs
    engine::RefPtr<engine::RenderTexture> target_; // kept until its save has completed
    engine::Vec2 containerPosition_;
    bool answersShown_ = false; // the answer review is above, or on its way
    SceneChangeGuard sceneChange_;
};

class FinishSceneReader : public T_NodeReader<FinishSceneReader, FinishScene> {};
