/*
 * Shows the result of the play just ended and takes a picture of it for sharing before the player
 * can act. The first enter fills the balloon, covers the screen in black and, after a short wait,
 * renders the capture container to a file. Whether the picture succeeds or is refused, control
 * goes on to popIn(), which sets isReady; until then the click handlers do nothing. Leaving and
 * opening the answers share sceneChange_, so one of them at most acts at a time. The answers are
 * pushed over this screen, and onEnter() restores the guard and the rectangle when they are
 * closed.
 */
#include "game/scenes/FinishScene.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Color4B.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/TransitionFade.h"
#include "engine/text/Label.h"
#include "engine/ui/Text.h"
#include "game/app/AppInfo.h"
#include "game/app/SoundManager.h"
#include "game/data/GameManager.h"
#include "game/layers/ReviewLayer.h"
#include "game/native/NativeManager.h"
#include "game/scenes/AnswerReviewScene.h"
#include "game/scenes/ClickHandlers.h"
#include "game/scenes/SceneBuilder.h"
#include "game/util/Localize.h"
#include "game/util/TextResourceKeys.h"
#include "game/util/UtilColor.h"
#include "game/util/UtilNode.h"
#include "game/util/Utility.h"

namespace {

constexpr const char* kTag = "FinishScene";

// One beat lasts a second: 0.1 up, 0.1 down, 0.8 at rest. Each call builds new actions, so the
// single beat and the endless one in popIn() share none.
engine::ActionInterval* pulseOnce() {
    return engine::Sequence::create({engine::ScaleTo::create(0.1f, 1.1f), engine::ScaleTo::create(0.1f, 1.0f),
                                     engine::DelayTime::create(0.8f)});
}

// The pieces of a share format between its conversions, when it has exactly
// one integer conversion ("%d" or "%i") followed by one string conversion
// ("%s"), and "%%" anywhere; false for any other shape.
bool splitShareFormat(const std::string& format, std::string pieces[3]) {
    // Both the number of conversions seen and the index of the piece being filled. "%d points %s!"
    // gives "", " points " and "!".
    int conversion = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            pieces[conversion] += format[i];
            continue;
        }
        // A lone '%' at the end has no kind to read and makes the format invalid.
        if (i + 1 >= format.size()) return false;
        const char kind = format[++i];
        if (kind == '%') {
            pieces[conversion] += '%';
        } else if ((kind == 'd' || kind == 'i') && conversion == 0) {
            conversion = 1;
        } else if (kind == 's' && conversion == 1) {
            conversion = 2;
        } else {
            // Also reached by a string before the integer and by any third conversion. The pieces
            // are then only partly filled and must not be used.
            return false;
        }
    }
    return conversion == 2;
}

// The score and its unit side by side, the pair centred on the balloon
// whatever the number of digits.
void centreScore(engine::Node* balloon) {
    constexpr float kGap = 4.0f;
    engine::Node* score = UtilNode::child(balloon, "label_score");
    engine::Node* unit = UtilNode::child(balloon, "label_unit");
    if (!score || !unit) return;
    // Widths include the scale because showClosing() may have shrunk both nodes.
    const float scoreWidth = score->getContentSize().width * score->getScaleX();
    const float unitWidth = unit->getContentSize().width * unit->getScaleX();
    // A balloon 300 wide with a score of 100 and a unit of 36 gives left = (300 - 100 - 4 - 36) /
    // 2 = 80: the score covers 80 to 180 and the unit 184 to 220. The anchor terms below turn
    // these left edges into positions.
    const float left = (balloon->getContentSize().width - scoreWidth - kGap - unitWidth) * 0.5f;
    score->setPositionX(left + scoreWidth * score->getAnchorPoint().x);
    unit->setPositionX(left + scoreWidth + kGap + unitWidth * unit->getAnchorPoint().x);
}

// The character's closing line in the balloon, between the caption and the
// score: across the balloon's middle, where the round balloon is widest, set
// as the play screen sets its bubbles (the bubble font at 22 px, as wide as
// the balloon less 40, a one-line text centred), two lines at most (the
// content checker measures it so). The caption moves up and the score down,
// set a little smaller, to make room.
constexpr float kClosingFontSize = 22.0f;
constexpr float kClosingSideMargin = 40.0f;
constexpr float kClosingCentreY = 170.0f;
constexpr float kClosingCaptionY = 238.0f;
constexpr float kClosingScoreY = 94.0f;
constexpr float kClosingScoreScale = 0.7f;

void showClosing(engine::Node* balloon, const std::string& closing) {
    engine::Node* score = UtilNode::child(balloon, "label_score");
    engine::Node* unit = UtilNode::child(balloon, "label_unit");
    if (engine::Node* caption = UtilNode::child(balloon, "label_caption"))
        caption->setPositionY(kClosingCaptionY);
    if (score && unit) {
        // The unit keeps its place beside the digits' foot.
        const float drop = (score->getPositionY() - unit->getPositionY()) * kClosingScoreScale;
        // Multiplies the scale from the layout instead of replacing it, so a second call on the
        // same balloon would shrink the pair again.
        for (engine::Node* piece : {score, unit}) piece->setScale(piece->getScaleX() * kClosingScoreScale);
        score->setPositionY(kClosingScoreY);
        // With the score at 120 and the unit at 100 in the layout, drop is 20 * 0.7 = 14 and the
        // unit lands at 80. The drop has to be taken before either node moves.
        unit->setPositionY(kClosingScoreY - drop);
    }
    const engine::Size size = balloon->getContentSize();
    engine::Label* label = Utility::createFukidashiLabel(
        closing, kClosingFontSize, size.width - kClosingSideMargin, UtilColor::getColorForHex(0, 255));
    if (!label) return;
    // mirrorAnnouncement() finds the line by this name.
    label->setName("label_closing");
    float offset = 5;
    // A label lower than 44 is treated as a single line and centred; a taller one keeps the
    // alignment it was created with and sits 5 to the right.
    if (label->getContentSize().height < 44) {
        label->setHorizontalAlignment(engine::TextHAlignment::Center);
        offset = 0;
    }
    label->setPosition(size.width * 0.5f + offset, kClosingCentreY);
    // As a child of the balloon the line is in the picture and pulses along with it.
    balloon->addChild(label);
}

} // namespace

engine::Scene* FinishScene::createScene() {
    const std::string path = GameManager::getInstance().getResourcePathWithGameType("scenes/FinishScene.csb");
    return createScreenScene<FinishScene, FinishSceneReader>("FinishSceneReader", path);
}

// The format is never handed to a printf-style function, so a text with the wrong conversions
// cannot misread arguments. With score 80 and link L, "%d points %s" gives "80 points L", while
// plain "Done" falls back to "Done 80 L".
std::string FinishScene::formatShareText(const std::string& format, int score, const std::string& link) {
    std::string pieces[3];
    if (splitShareFormat(format, pieces))
        return pieces[0] + std::to_string(score) + pieces[1] + link + pieces[2];
    engine::Log::warning(
        kTag, "share text \"" + format +
                  "\" is not one integer then one string conversion; the score and link follow it");
    return format + " " + std::to_string(score) + " " + link;
}

// Applies the same test as formatShareText(), so a text can be checked without composing it or
// logging a warning.
bool FinishScene::isShareFormat(const std::string& format) {
    std::string pieces[3];
    return splitShareFormat(format, pieces);
}

bool FinishScene::init() { return ReachabilityScene::init(); }

void FinishScene::onEnter() {
    ReachabilityScene::onEnter();
    if (answersShown_) {
        // Back from the answers: the screen is as it was, its rectangle too.
        answersShown_ = false;
        // onClickAnswers() took the guard to push the answers; unless it is freed here, the finish
        // and answers buttons would stay dead.
        sceneChange_.release();
        NativeManager::showRectangleBottom(NativeManager::kRectanglePlaceFinish);
    }
    if (!isFirstEnter) return;
    isFirstEnter = false;
    engine::Node* balloon = UtilNode::child(captureContainer(), "fukidashi");
    const auto& game = GameManager::getInstance();
    UtilNode::setText(UtilNode::child(balloon, "label_score"), std::to_string(game.getCurrentScore()));
    const std::string closing = StageManager::closingFor(game.getCurrentStageData(),
                                                         game.getCurrentSituation(), game.getCurrentScore());
    // Comes before centreScore(), which measures the score and unit at the scale this leaves them
    // with.
    if (balloon && !closing.empty()) showClosing(balloon, closing);
    centreScore(balloon);
    // The balloon has to be complete by now, since the picture is taken of what it shows.
    screenShot([this] { popIn(); });
}

engine::Node* FinishScene::captureContainer() const { return getChildByName("container_capture"); }

// The cover hides the container while capture() shifts it. It is a child of the scene and not of
// the container, so it does not get into the picture.
void FinishScene::screenShot(const std::function<void()>& then) {
    cover_ = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255));
    UtilNode::addOnTop(this, cover_);
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.1f), engine::CallFunc::create([this, then] { capture(then); })}));
}

void FinishScene::capture(const std::function<void()>& then) {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const int width = static_cast<int>(window.width);
    // The picture is shorter than the window by kCaptureCut, and the container is lowered by the
    // same amount. With a window 1000 high and a cut of 100, the picture is 900 high and the
    // container's lowest 100 fall outside it.
    const int height = static_cast<int>(window.height - kCaptureCut);
    engine::Node* container = captureContainer();
    // A refused picture must still call then: it leads to popIn(), and without that isReady would
    // stay false and the buttons would never work.
    const auto refused = [this, container, then] {
        if (cover_) cover_->setVisible(false);
        if (container) container->setPosition(containerPosition_);
        then();
    };
    target_ = engine::RenderTexture::create(width, height);
    if (!target_ || !container) {
        refused();
        return;
    }
    // Kept in a member because the container is put back later, in onCaptured() or in refused.
    containerPosition_ = container->getPosition();
    container->setPosition(containerPosition_.x, containerPosition_.y - kCaptureCut);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    target_->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    target_->begin();
    target_->visit(container);
    target_->end();
    // The screen stays alive until the file is written, whatever happens meanwhile.
    engine::RefPtr<FinishScene> self(this);
    const bool accepted =
        target_->saveToFile(kScreenshotName, [self, then](engine::RenderTexture*, const std::string& path) {
            self->onCaptured(path, then);
        });
    if (!accepted) refused();
}

// Runs once the file is written. Balloon and container are put in order before the cover starts to
// fade, so the player sees neither the shift nor the balloon at full size.
void FinishScene::onCaptured(const std::string& fullPath, const std::function<void()>& then) {
    engine::Node* container = captureContainer();
    // From scale 0 the first beat in popIn() makes the balloon grow out of nothing.
    if (engine::Node* balloon = UtilNode::child(container, "fukidashi")) balloon->setScale(0.0f);
    screenshotPath = fullPath;
    if (container) container->setPosition(containerPosition_);
    if (cover_)
        cover_->runAction(
            engine::Sequence::create({engine::FadeOut::create(0.1f), engine::RemoveSelf::create()}));
    // The cover removes itself after its fade, so the pointer is dropped now and not left to a
    // node that will be gone.
    cover_ = nullptr;
    target_ = nullptr;
    // Does not wait for the fade: that takes 0.1 seconds, and the balloon's first beat starts only
    // after 0.5.
    then();
}

void FinishScene::popIn() {
    SoundManager::getInstance().playSe(SoundManager::kSeResult);
    if (engine::Node* balloon = UtilNode::child(captureContainer(), "fukidashi")) {
        // The endless pulse is started by the end of the first sequence, on the same balloon that
        // runs it, so the captured pointer is valid when it is used.
        balloon->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.5f), pulseOnce(), engine::CallFunc::create([balloon] {
                 balloon->runAction(engine::RepeatForever::create(pulseOnce()));
             })}));
    }
    NativeManager::showRectangleBottom(NativeManager::kRectanglePlaceFinish);
    // From here on the click handlers respond and mirrorAnnouncement() has something to say.
    isReady = true;
}

engine::ui::WidgetCallbackHandler::ClickCallback
FinishScene::onLocateClickCallback(const std::string& callbackName) {
    return findClickHandler<FinishScene>(this, callbackName,
                                         {
                                             {"onClickFinish", &FinishScene::onClickFinish},
                                             {"onClickShare", &FinishScene::onClickShare},
                                             {"onClickReview", &FinishScene::onClickReview},
                                             {"onClickAnswers", &FinishScene::onClickAnswers},
                                         });
}

// Sharing leaves the screen in place, so the scene guard is not involved. The picture's path comes
// from onCaptured().
void FinishScene::onClickShare() {
    if (!isReady) return;
    SoundManager::getInstance().playSe(SoundManager::kSeTap);
    const std::string text =
        formatShareText(Localize::getString(TextResourceKeys::kShareTextFinish),
                        GameManager::getInstance().getCurrentScore(), AppInfo::getInstance().shareLink);
    NativeManager::shareTwitter(text, screenshotPath, {});
}

// Opens the link without marking the review as done, so the request in onClickFinish() can still
// appear later.
void FinishScene::onClickReview() {
    if (!isReady) return;
    SoundManager::getInstance().playSe(SoundManager::kSeTap);
    NativeManager::openURL(AppInfo::getInstance().shareLink);
}

void FinishScene::onClickAnswers() {
    // Once: a second press before the fade starts would open the answers twice.
    if (!isReady || sceneChange_.isTaken()) return;
    // Without its layout the review would be a screen with no way back: the
    // button then does nothing (the builder has said why in the log).
    engine::Scene* answers = AnswerReviewScene::createScene();
    if (!answers || answers->getChildren().empty()) return;
    auto* fade = engine::TransitionFade::create(kScreenFadeSeconds, answers, engine::Color3B::black());
    // The guard is taken last, after everything that can fail: taken without a scene change, it
    // would block every way out.
    if (!fade || !sceneChange_.take()) return;
    // Tells the next onEnter() that it is a return from the answers.
    answersShown_ = true;
    SoundManager::getInstance().playSe(SoundManager::kSeTap);
    // The rectangle would lie over the answers; it comes back with this screen.
    NativeManager::hideRectangle(NativeManager::kRectanglePlaceFinish);
    // Pushed, not replaced: this screen stays below with its state and is entered again when the
    // answers are popped.
    engine::Director::getInstance()->pushScene(fade);
}

// Only looks at the guard; back() takes it, because the review request may come between the press
// and the scene change.
void FinishScene::onClickFinish() {
    if (!isReady || sceneChange_.isTaken()) return;
    NativeManager::hideRectangle(NativeManager::kRectanglePlaceFinish);
    SoundManager::getInstance().playSe(SoundManager::kSeTap);
    auto& game = GameManager::getInstance();
    if (game.isAlreadyReview()) {
        back();
        return;
    }
    game.incrementReviewCheckCount();
    const int count = game.getReviewCheckCount();
    const int period = AppInfo::getInstance().reviewCount;
    // The count was raised just before, so the first finish counts as 1; with a period of 3 the
    // request comes at the 3rd, 6th and 9th. A period of 0 turns it off and must be tested before
    // the remainder, which would divide by zero.
    if (count <= 0 || period == 0 || count % period != 0) {
        back();
        return;
    }
    auto* review = ReviewLayer::create();
    if (!review) {
        back();
        return;
    }
    review->setOnSelect([this](ReviewLayer*, int index) {
        // An answer that arrives after the way out was taken must neither open the link nor record
        // a review.
        if (sceneChange_.isTaken()) return;
        if (index == ReviewLayer::kIndexYes) {
            GameManager::getInstance().setAlreadyReview();
            NativeManager::openURL(AppInfo::getInstance().shareLink);
        }
        // Either answer leaves the screen; only yes also records the review, which ends the
        // counting for later finishes.
        back();
    });
    UtilNode::addOnTop(this, review);
}

void FinishScene::back() {
    // Every path out of onClickFinish() ends here, and the guard lets only one of them pop the
    // scene.
    if (!sceneChange_.take()) return;
    engine::Director::getInstance()->popSceneWithTransition(kScreenFadeSeconds);
}

std::string FinishScene::mirrorAnnouncement(const engine::ui::MirrorNames&) const {
    if (!isReady) return {};
    engine::Node* balloon = UtilNode::child(captureContainer(), "fukidashi");
    std::string said;
    // The order of the names is the reading order. Caption "A", score 80, unit "点" and closing "B"
    // give "A", "80点" and "B" on three lines.
    for (const char* name : {"label_caption", "label_score", "label_unit", "label_closing"}) {
        const engine::Node* node = UtilNode::child(balloon, name);
        std::string text;
        // The closing line is a plain Label while layout texts may be Text widgets, so both types
        // are tried. A missing node matches neither, leaves the text empty and is skipped.
        if (const auto* label = dynamic_cast<const engine::Label*>(node)) text = label->getString();
        if (const auto* widget = dynamic_cast<const engine::ui::Text*>(node)) text = widget->getString();
        if (text.empty()) continue;
        // The score and its unit read as one word.
        if (!said.empty()) said += std::string(name) == "label_unit" ? "" : "\n";
        said += text;
    }
    return said;
}
