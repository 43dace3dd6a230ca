#include "autoplay/Autoplay.h"

#include "engine/app/Application.h"
#include "engine/app/FrameCapture.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/PngWriter.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/data/GameManager.h"
#include "game/data/StageManager.h"
#include "game/launch/Splash.h"
#include "game/layers/DialogLayer.h"
#include "game/layers/OverlayLayer.h"
#include "game/layers/ProfileLayer.h"
#include "game/layers/ReviewLayer.h"
#include "game/layers/StartLayer.h"
#include "game/layers/TrapAd.h"
#include "game/scenes/AnswerReviewScene.h"
#include "game/scenes/FinishScene.h"
#include "game/scenes/NextScene.h"
#include "game/scenes/PlayScene.h"
#include "game/scenes/ResultScene.h"
#include "game/scenes/StageSelectScene.h"
#include "game/scenes/TopScene.h"
#include "game/util/UtilNode.h"
#include "game/util/UtilString.h"
#include "host/DesktopHost.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <thread>

using engine::Node;
using engine::Vec2;
using SM = StageManager;

namespace {

// Moves are spaced like a quick player's taps.
constexpr double kActionInterval = 0.25;
// A screen is looked at once its entering transition and first animations are over.
constexpr double kSettleTime = 0.6;
// The finish screen shows its score once its picture is taken: after a 0.1 s
// cover, a 0.5 s wait and a 0.2 s pop-in.
constexpr double kFinishSettleTime = 1.2;
constexpr double kProgressCheckInterval = 1.0;
// Every finished situation puts the next three side roads of the rotation
// due, each taken where its screen next offers it: five situations take
// them all.
constexpr int kRoadsPerSituation = 3;
// A movie closed early has run this long.
constexpr double kEarlyMovieClose = 1.0;

// The engine's path lookup, from a node that may be missing.
Node* descendant(Node* root, std::string_view path) { return root ? root->findDescendant(path) : nullptr; }

// Visible, not faded out, and in a running scene, with every ancestor.
bool isShown(const Node* node) {
    if (!node || !node->isRunning()) return false;
    for (const Node* each = node; each; each = each->getParent()) {
        if (!each->isVisible() || each->getOpacity() == 0 || each->getScaleX() == 0 || each->getScaleY() == 0)
            return false;
    }
    return true;
}

// Shown and no longer moving, growing or fading.
bool isSettled(const Node* node) {
    if (!isShown(node)) return false;
    for (const Node* each = node; each; each = each->getParent()) {
        if (each->getNumberOfRunningActions() != 0 && each->getParent()) return false;
    }
    return true;
}

std::string labelText(Node* node) {
    if (auto* text = dynamic_cast<engine::ui::Text*>(node)) return text->getString();
    if (auto* label = dynamic_cast<engine::Label*>(node)) return label->getString();
    return "";
}

template <class T>
T* findLayer(Node* root) {
    if (!root) return nullptr;
    for (Node* each : root->getChildren()) {
        if (auto* layer = dynamic_cast<T*>(each)) {
            if (layer->isRunning()) return layer;
        }
        if (T* found = findLayer<T>(each)) return found;
    }
    return nullptr;
}

// Of the layers that take the whole screen, the one drawn last (on top): it
// takes the touches first, as it does a player's.
Node* topmostLayer(Node* scene) {
    std::vector<Node*> drawOrder;
    scene->collectDrawOrder(drawOrder);
    for (auto at = drawOrder.rbegin(); at != drawOrder.rend(); ++at) {
        Node* node = *at;
        if (!node->isRunning()) continue;
        if (dynamic_cast<OverlayLayer*>(node)) return node;
    }
    return nullptr;
}

Vec2 worldCenter(const Node* node) {
    const auto& size = node->getContentSize();
    return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
}

const char* screenName(int screen) {
    static const char* const kNames[] = {"none",   "splash", "top",    "stage_select", "play",
                                         "result", "next",   "finish", "review"};
    return kNames[screen];
}

} // namespace

Autoplay::Autoplay(Options options, host::DesktopHost& host, engine::Application& application, std::FILE* out)
    : options_(std::move(options)), host_(host), application_(application), out_(out), random_(options_.seed),
      finger_(host), monkey_(options_.monkeyEvents, options_.monkeyRate, random_, finger_) {
    if (!options_.screenshotDir.empty()) {
        std::error_code error;
        std::filesystem::create_directories(options_.screenshotDir, error);
    }
}

void Autoplay::frameChanged(const engine::FrameLayout& layout) { host_.frameChanged(layout); }

void Autoplay::updateOverlay(double seconds) {
    host_.updateOverlay(seconds);
    if (quitNextFrame_) {
        quitNextFrame_ = false;
        application_.quit();
    }
    if (done_) return;
    clock_ += seconds;
    // The finish screen waits for its picture to be written; frames come far
    // faster than on a phone, so the run waits for the writer as a phone's
    // 0.6 s of settling would, and its pictures and timings repeat.
    if (screen_ == Screen::Finish) engine::PngWriter::waitForAll();
    finger_.releasePending();
    step(seconds);
}

bool Autoplay::overlayTouch(engine::TouchPhase phase, float frameX, float frameY) {
    return host_.overlayTouch(phase, frameX, frameY);
}

bool Autoplay::overlayKey(const engine::EventKeyboard& key) { return host_.overlayKey(key); }

bool Autoplay::overlayWheel(float frameX, float frameY) { return host_.overlayWheel(frameX, frameY); }

void Autoplay::drawOverlay(engine::Renderer& renderer, float frameWidth, float frameHeight) {
    host_.drawOverlay(renderer, frameWidth, frameHeight);
}

int Autoplay::exitCode() const { return done_ && ok_ ? 0 : 1; }

int Autoplay::randomInt(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

void Autoplay::step(double seconds) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || dynamic_cast<engine::TransitionFade*>(scene)) {
        // A fade takes half a second; one that never ends is stuck as a screen can be.
        if (clock_ - situationStartedAt_ > kSituationTimeLimit) finish(false, "stuck in a change of screen");
        return;
    }
    Node* root = scene->getChildren().empty() ? nullptr : scene->getChildren().front();
    if (root != screenNode_) {
        screenNode_ = root;
        onScreenEntered();
        // Nothing to play: the first frame of the top screen is the end.
        if (screen_ == Screen::Top && options_.situations == 0) {
            actOnTop(root);
            return;
        }
    }
    if (screen_ == Screen::Splash) {
        // The splash waits for the download, which runs on the wall clock
        // and ends by the HTTP client's own time-out; game time would race
        // past any limit meanwhile, so the wait neither counts nor spins.
        situationStartedAt_ = clock_;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (clock_ - situationStartedAt_ > kSituationTimeLimit) {
        finish(false, std::string("stuck on the ") + screenName(static_cast<int>(screen_)) + " screen");
        return;
    }
    // Random events come between the moves, on any frame, while situations are still to finish.
    if (static_cast<int>(played_.size()) < options_.situations) monkey_.spend(seconds);
    const double settle = screen_ == Screen::Finish ? kFinishSettleTime : kSettleTime;
    if (clock_ - screenEnteredAt_ < settle || clock_ < nextActionAt_) return;
    if (!screenshotTaken_) {
        saveScreenshot();
        if (options_.reportMemory) reportMemory();
    }
    nextActionAt_ = clock_ + kActionInterval;

    // Before the download has been answered there are no stages to look at.
    if (screen_ != Screen::Splash && clock_ - lastProgressCheck_ >= kProgressCheckInterval) {
        lastProgressCheck_ = clock_;
        const std::string fault = progressFault();
        if (!fault.empty()) {
            finish(false, fault);
            return;
        }
    }
    if (handleHostView() || handleLayers(scene)) return;

    switch (screen_) {
    case Screen::Top:
        actOnTop(root);
        break;
    case Screen::StageSelect:
        actOnStageSelect(root);
        break;
    case Screen::Play:
        actOnPlay(root);
        break;
    case Screen::Result:
        tapNode(UtilNode::child(root, "btn_ok"));
        break;
    case Screen::Next:
        if (isShown(UtilNode::child(root, "container_next")))
            tapNode(descendant(root, "container_next/btn_next"));
        else
            tapNode(descendant(root, "container_finish/btn_finish"));
        break;
    case Screen::Finish:
        actOnFinish(root);
        break;
    case Screen::Review:
        actOnReview(root);
        break;
    case Screen::None:
    case Screen::Splash:
        break;
    }
}

void Autoplay::onScreenEntered() {
    Node* root = screenNode_;
    Screen screen = Screen::None;
    if (dynamic_cast<TopScene*>(root))
        screen = Screen::Top;
    else if (dynamic_cast<StageSelectScene*>(root))
        screen = Screen::StageSelect;
    else if (dynamic_cast<PlayScene*>(root))
        screen = Screen::Play;
    else if (dynamic_cast<ResultScene*>(root))
        screen = Screen::Result;
    else if (dynamic_cast<NextScene*>(root))
        screen = Screen::Next;
    else if (dynamic_cast<FinishScene*>(root))
        screen = Screen::Finish;
    else if (dynamic_cast<AnswerReviewScene*>(root))
        screen = Screen::Review;
    else if (dynamic_cast<Splash*>(root))
        screen = Screen::Splash;
    // Left before its score showed (a random tap): its line all the same.
    if (finishUnreported_) reportFinish("-");
    const Screen previous = screen_;
    screen_ = screen;
    screenEnteredAt_ = clock_;
    screenReported_ = false;
    // What was asked on the screen left goes with it.
    askedDialog_ = false;
    closeMovieEarly_ = false;
    screenshotTaken_ = false;
    reviewEndShown_ = false;
    // Counted as it finishes (the next screen has stored and flushed its
    // score); the finish screen seen again after its answers is the same one.
    if (screen == Screen::Finish && previous != Screen::Review) {
        answersReviewed_ = false;
        recordFinish();
    }
    // A stage select screen made afresh (from the top screen) shows no
    // chosen stage; one entered again after a play keeps its choice.
    if (screen == Screen::StageSelect && previous != Screen::Finish) shownStage_ = -1;
    // Looking through the pages starts again from the first.
    lookingThrough_ = false;
}

bool Autoplay::handleHostView() {
    switch (host_.fullScreenView()) {
    case host::FullScreenView::None:
        movieShownAt_ = -1;
        return false;
    case host::FullScreenView::Movie: {
        // Watched to its end, so that its reward comes, unless the hint's
        // road closes it early; what follows it (a hint, the portal) comes
        // before the next move.
        if (movieShownAt_ < 0) movieShownAt_ = clock_;
        nextActionAt_ = clock_ + 1.0;
        if (closeMovieEarly_ && clock_ - movieShownAt_ >= kEarlyMovieClose) {
            closeMovieEarly_ = false;
            finger_.tapHostClose();
        }
        return true;
    }
    case host::FullScreenView::Interstitial:
    case host::FullScreenView::Portal:
        finger_.tapHostClose();
        return true;
    }
    return false;
}

bool Autoplay::handleLayers(Node* scene) {
    Node* layer = topmostLayer(scene);
    if (auto* trap = dynamic_cast<TrapAd*>(layer)) {
        engine::ui::Button* close = findLayer<engine::ui::Button>(trap);
        if (close) tapNode(close);
        return true;
    }
    if (auto* dialog = dynamic_cast<DialogLayer*>(layer)) {
        // A question the run asked (the hint, retire) is answered OK; any
        // other dialog (the lock notice) is closed.
        Node* left = descendant(dialog, "btn_left");
        if (!isSettled(left)) return true;
        Node* ok = askedDialog_ ? descendant(dialog, "btn_right") : nullptr;
        askedDialog_ = false;
        tapNode(isShown(ok) ? ok : left);
        return true;
    }
    if (auto* review = dynamic_cast<ReviewLayer*>(layer)) {
        tapNode(descendant(review, randomInt(0, 1) == 0 ? "btn_yes" : "btn_no"));
        return true;
    }
    if (auto* profile = dynamic_cast<ProfileLayer*>(layer)) {
        tapNode(descendant(profile, "btn_ok"));
        return true;
    }
    if (auto* start = dynamic_cast<StartLayer*>(layer)) {
        if (isShown(start)) finger_.tapDesign(worldCenter(start));
        return true;
    }
    return false;
}

void Autoplay::actOnTop(Node* screen) {
    Node* list = UtilNode::child(screen, "list");
    if (!screenReported_) {
        screenReported_ = true;
        std::fprintf(out_, "screen top hearts %s volumes",
                     labelText(descendant(screen, "frame_heart/label_heart")).c_str());
        for (int k = 1; k <= SM::kGameTypeCount; ++k) {
            std::fprintf(out_, " %s",
                         labelText(descendant(list, "btn_" + std::to_string(k) + "/label_heart")).c_str());
        }
        std::fprintf(out_, "\n");
        std::fflush(out_);
        situationStartedAt_ = clock_;
    }
    if (static_cast<int>(played_.size()) >= options_.situations) {
        finish(true, "");
        return;
    }
    // The volume tapped is on its way (a page downloads its pictures first).
    if (const auto* top = dynamic_cast<TopScene*>(screen); top && top->isChangingScreen()) return;
    if (takeTopRoad(screen)) return;
    // A volume whose label counts any heart to earn has stages.
    std::vector<int> volumes;
    for (int k = 1; k <= SM::kGameTypeCount; ++k) {
        const std::string hearts = labelText(descendant(list, "btn_" + std::to_string(k) + "/label_heart"));
        const size_t slash = hearts.find('/');
        if (slash != std::string::npos && std::atoi(hearts.c_str() + slash + 1) > 0) volumes.push_back(k - 1);
    }
    if (volumes.empty()) {
        finish(false, "no volume has stages");
        return;
    }
    // The kind of volume (dating, friendship) not yet played, when there is one.
    std::vector<int> otherKind;
    for (const int volume : volumes) {
        if (!kindsPlayed_.count(volume >= SM::kFriend1)) otherKind.push_back(volume);
    }
    const std::vector<int>& from = otherKind.empty() ? volumes : otherKind;
    volume_ = from[static_cast<size_t>(randomInt(0, static_cast<int>(from.size()) - 1))];
    kindsPlayed_.insert(volume_ >= SM::kFriend1);
    stage_ = -1;
    leaveVolume_ = false;
    tapNode(descendant(list, "btn_" + std::to_string(volume_ + 1)));
}

void Autoplay::actOnStageSelect(Node* screen) {
    if (!screenReported_) {
        screenReported_ = true;
        std::fprintf(out_, "screen stage_select volume %d hearts %s\n",
                     static_cast<int>(GameManager::getInstance().getCurrentGameType()),
                     labelText(descendant(screen, "frame_heart/label_heart")).c_str());
        std::fflush(out_);
    }
    if (static_cast<int>(played_.size()) >= options_.situations || leaveVolume_) {
        tapNode(descendant(screen, "btn_title"));
        return;
    }
    Node* thumbnails = UtilNode::child(screen, "thumbnails");
    if (stage_ < 0) {
        if (lookThroughPages(screen)) return;
        chooseStage();
        if (stage_ < 0) {
            leaveVolume_ = true;
            return;
        }
        wantedSituation_ = SM::kSituationLine;
    }
    Node* thumbnail = UtilNode::child(thumbnails, std::to_string(stage_));
    if (goToPageOf(screen, thumbnail)) return;
    if (shownStage_ != stage_) {
        tapNode(thumbnail);
        shownStage_ = stage_;
        nextActionAt_ = clock_ + 1.0; // the panel drops and rises again
        return;
    }
    Node* section = UtilNode::child(screen, "section");
    const char* button = wantedSituation_ == SM::kSituationLine ? "btn_line" : "btn_date";
    if (!isShown(UtilNode::child(section, button))) {
        // The date stays closed until the phone chat was played once.
        stage_ = -1;
        return;
    }
    const auto* widget = dynamic_cast<engine::ui::Widget*>(UtilNode::child(section, button));
    if (widget && !widget->isEnabled()) {
        // Not offered: the situation has no question to answer.
        unplayable_.insert({static_cast<int>(GameManager::getInstance().getCurrentGameType()), stage_});
        stage_ = -1;
        return;
    }
    tapNode(UtilNode::child(section, button));
    situationStartedAt_ = clock_;
}

// Collects the open characters (thumbnails without their lock) page by
// page, from the first: true while there is a page to turn to.
bool Autoplay::lookThroughPages(Node* screen) {
    Node* previous = UtilNode::child(screen, "btn_prev");
    Node* next = UtilNode::child(screen, "btn_next");
    if (!lookingThrough_) {
        if (isShown(previous)) {
            tapNode(previous);
            nextActionAt_ = clock_ + 0.6; // the page slides in
            return true;
        }
        lookingThrough_ = true;
        seenOpen_.clear();
    }
    Node* thumbnails = UtilNode::child(screen, "thumbnails");
    for (Node* thumbnail : thumbnails ? thumbnails->getChildren() : std::vector<Node*>{}) {
        if (isShown(thumbnail) && !thumbnail->getChildByTag(StageSelectScene::kLockTag))
            seenOpen_.push_back(std::atoi(thumbnail->getName().c_str()));
    }
    if (isShown(next)) {
        tapNode(next);
        nextActionAt_ = clock_ + 1.0; // the page slides in and its newly opened characters open
        return true;
    }
    lookingThrough_ = false;
    return false;
}

// One of the open characters seen, of those not yet played through (both
// situations stored) when there are any, as a player takes the new ones first.
void Autoplay::chooseStage() {
    const auto volume = GameManager::getInstance().getCurrentGameType();
    // Stages whose wanted situation was not offered are not chosen again.
    const auto playable = [&](int stage) { return !unplayable_.count({static_cast<int>(volume), stage}); };
    seenOpen_.erase(
        std::remove_if(seenOpen_.begin(), seenOpen_.end(), [&](int stage) { return !playable(stage); }),
        seenOpen_.end());
    std::vector<int> unfinished;
    for (const int stage : seenOpen_) {
        if (SM::getInstance().getStageScore(volume, stage, SM::kSituationLine) < 0 ||
            SM::getInstance().getStageScore(volume, stage, SM::kSituationDate) < 0)
            unfinished.push_back(stage);
    }
    const std::vector<int>& from = unfinished.empty() ? seenOpen_ : unfinished;
    stage_ = from.empty() ? -1 : from[static_cast<size_t>(randomInt(0, static_cast<int>(from.size()) - 1))];
    seenOpen_.clear();
}

// Turns the page towards a thumbnail that lies beside the screen; true while it does.
bool Autoplay::goToPageOf(Node* screen, Node* thumbnail) {
    if (!thumbnail || isShown(thumbnail)) return false;
    const float x = worldCenter(thumbnail).x;
    const float width = engine::Director::getInstance()->getWinSize().width;
    Node* arrow = UtilNode::child(screen, x < 0 ? "btn_prev" : x >= width ? "btn_next" : "");
    if (!isShown(arrow)) {
        stage_ = -1; // not on any page to be reached: choose again
        return true;
    }
    tapNode(arrow);
    nextActionAt_ = clock_ + 0.6;
    return true;
}

void Autoplay::actOnPlay(Node* screen) {
    if (takePlayRoad(screen)) return;
    Node* confirm = UtilNode::child(screen, "confirm");
    if (isSettled(confirm)) {
        tapNode(UtilNode::child(confirm, "btn_decision"));
        return;
    }
    std::vector<Node*> answers;
    Node* items = UtilNode::child(screen, "items");
    for (int k = 1; k <= 4; ++k) {
        Node* item = UtilNode::child(items, "item_" + std::to_string(k));
        if (isSettled(item)) answers.push_back(item);
    }
    if (!answers.empty())
        tapNode(answers[static_cast<size_t>(randomInt(0, static_cast<int>(answers.size()) - 1))]);
}

void Autoplay::actOnFinish(Node* screen) {
    if (finishUnreported_) {
        reportFinish(labelText(descendant(screen, "fukidashi/label_score")));
        nextActionAt_ = clock_ + 1.0; // the score pops in
        return;
    }
    if (!answersReviewed_) {
        answersReviewed_ = true;
        tapNode(UtilNode::child(screen, "btn_answers"));
        return;
    }
    if (takeFinishRoad(screen)) return;
    tapNode(UtilNode::child(screen, "btn_finish"));
}

// The music switched off and, a move later, on again.
bool Autoplay::takeTopRoad(Node* screen) {
    if (musicTapsLeft_ > 0) {
        --musicTapsLeft_;
        tapNode(UtilNode::child(screen, "btn_music"));
        return true;
    }
    if (roadDue(Road::TopMusic)) {
        roads_.erase(Road::TopMusic);
        musicTapsLeft_ = 1;
        tapNode(UtilNode::child(screen, "btn_music"));
        return true;
    }
    if (roadDue(Road::TitleMovie)) {
        // The movie when it is ready (watched, then the portal), else the portal at once.
        roads_.erase(Road::TitleMovie);
        tapNode(UtilNode::child(screen, "btn_rakuten"));
        nextActionAt_ = clock_ + 1.0;
        return true;
    }
    if (roadDue(Road::TopReview)) {
        roads_.erase(Road::TopReview);
        tapNode(UtilNode::child(screen, "btn_review"));
        return true;
    }
    return false;
}

// Taken while the answers wait for a choice; the hint waits for a question
// that offers it (its movie ready, not yet used in the play).
bool Autoplay::takePlayRoad(Node* screen) {
    if (musicTapsLeft_ > 0) {
        --musicTapsLeft_;
        tapNode(UtilNode::child(screen, "btn_music"));
        return true;
    }
    const auto* play = dynamic_cast<PlayScene*>(screen);
    if (!play || play->getState() != PlayScene::kStateChoosing || isShown(UtilNode::child(screen, "confirm")))
        return false;
    bool choosing = false;
    for (int k = 1; k <= 4; ++k)
        choosing = choosing || isSettled(descendant(screen, "items/item_" + std::to_string(k)));
    if (!choosing) return false;
    Node* hint = UtilNode::child(screen, "btn_hint");
    const auto* hintButton = dynamic_cast<engine::ui::Widget*>(hint);
    if ((roadDue(Road::HintWatched) || roadDue(Road::HintClosedEarly)) && isSettled(hint) && hintButton &&
        hintButton->isEnabled()) {
        const Road road = roadDue(Road::HintWatched) ? Road::HintWatched : Road::HintClosedEarly;
        roads_.erase(road);
        closeMovieEarly_ = road == Road::HintClosedEarly;
        askedDialog_ = true;
        tapNode(hint);
        return true;
    }
    const std::pair<Road, const char*> buttons[] = {
        {Road::Profile, "btn_profile"}, {Road::PlayMusic, "btn_music"}, {Road::Retire, "btn_retire"}};
    for (const auto& [road, name] : buttons) {
        if (!roadDue(road)) continue;
        roads_.erase(road);
        musicTapsLeft_ = road == Road::PlayMusic ? 1 : 0;
        askedDialog_ = road == Road::Retire;
        tapNode(UtilNode::child(screen, name));
        return true;
    }
    return false;
}

bool Autoplay::takeFinishRoad(Node* screen) {
    const std::pair<Road, const char*> buttons[] = {{Road::Share, "btn_share"},
                                                    {Road::FinishReview, "btn_review"}};
    for (const auto& [road, name] : buttons) {
        if (!roadDue(road)) continue;
        roads_.erase(road);
        tapNode(UtilNode::child(screen, name));
        nextActionAt_ = clock_ + 0.5;
        return true;
    }
    return false;
}

void Autoplay::recordFinish() {
    auto& game = GameManager::getInstance();
    const Played played{game.getCurrentGameType(), game.getCurrentStageId(), game.getCurrentSituation(),
                        game.getCurrentScore()};
    played_.push_back(played);
    finishUnreported_ = true;
    for (int k = 0; k < kRoadsPerSituation; ++k) roads_.insert(static_cast<Road>(nextRoad_++ % kRoadCount));
    if (played.stage != stage_) return;
    if (played.situation == SM::kSituationLine) {
        wantedSituation_ = SM::kSituationDate;
        return;
    }
    stage_ = -1;
    // Back to the top screen now and then, and whenever one of its roads is due.
    leaveVolume_ = randomInt(0, 3) == 0;
    for (const Road road : {Road::TitleMovie, Road::TopMusic, Road::TopReview})
        leaveVolume_ = leaveVolume_ || roadDue(road);
}

void Autoplay::reportFinish(const std::string& shownScore) {
    finishUnreported_ = false;
    const Played& played = played_.back();
    std::fprintf(out_, "situation volume %d stage %d situation %d score %d shown %s\n", played.volume,
                 played.stage, played.situation, played.score, shownScore.c_str());
    std::fflush(out_);
}

// Scrolls the answers to their end a finger's stroke at a time, keeps a
// picture of the end too, and closes them.
void Autoplay::actOnReview(Node* screen) {
    auto* list = dynamic_cast<engine::ui::ScrollView*>(descendant(screen, "list/scroll"));
    if (list && !list->isScrolledToEnd()) {
        const engine::Size size = list->getContentSize();
        const Vec2 from = list->convertToWorldSpace(Vec2(size.width / 2, size.height * 0.2f));
        finger_.dragDesign(from, list->convertToWorldSpace(Vec2(size.width / 2, size.height * 0.8f)));
        return;
    }
    if (list && list->getMaxScrollOffset() > 0 && !reviewEndShown_) {
        reviewEndShown_ = true;
        saveScreenshot();
        return;
    }
    tapNode(UtilNode::child(screen, "btn_close"));
}

void Autoplay::tapNode(Node* node) {
    if (!isShown(node)) return;
    finger_.tapDesign(worldCenter(node));
}

// Stored scores only rise and open flags only go from false to true; every
// finished situation is in the store with at least its score, and the store
// has it on disk, not only in memory.
std::string Autoplay::progressFault() {
    if (!engine::KeyValueStore::getInstance().isSaved())
        return "progress is kept in memory only: the store could not write it to disk";
    auto& stages = SM::getInstance();
    for (int volume = 0; volume < SM::kGameTypeCount; ++volume) {
        const auto type = static_cast<SM::kGameType>(volume);
        const int count = stages.getAllStageCount(type);
        for (int stage = 1; stage <= count; ++stage) {
            const int values[] = {stages.isOpenStage(type, stage) ? 1 : 0,
                                  stages.getStageScore(type, stage, SM::kSituationLine),
                                  stages.getStageScore(type, stage, SM::kSituationDate)};
            for (int situation = 0; situation <= 2; ++situation) {
                const ProgressKey key{volume, stage, situation};
                const auto known = progress_.find(key);
                if (known != progress_.end() && values[situation] < known->second) {
                    return "stored progress went down at volume " + std::to_string(volume) + " stage " +
                           std::to_string(stage) +
                           (situation == 0 ? " (open flag)" : " situation " + std::to_string(situation));
                }
                progress_[key] = values[situation];
            }
        }
    }
    for (const Played& played : played_) {
        const int stored = stages.getStageScore(static_cast<SM::kGameType>(played.volume), played.stage,
                                                static_cast<SM::kSituationType>(played.situation));
        if (stored < played.score) {
            return "the store lacks the score of volume " + std::to_string(played.volume) + " stage " +
                   std::to_string(played.stage) + " situation " + std::to_string(played.situation);
        }
    }
    return "";
}

void Autoplay::saveScreenshot() {
    screenshotTaken_ = true;
    if (options_.screenshotDir.empty() || screen_ == Screen::None) return;
    const std::string name =
        UtilString::format("%03d_%s.png", ++screenshotCount_, screenName(static_cast<int>(screen_)));
    const std::string path = (std::filesystem::path(options_.screenshotDir) / name).string();
    if (!engine::FrameCapture::saveRunningScene(path))
        std::fprintf(stderr, "autoplay: could not write %s\n", path.c_str());
}

// "memory <screen> textures N decoded_mb D uploaded_mb U rss_mb R"
void Autoplay::reportMemory() {
    const engine::TextureCache::MemoryUse pictures = engine::TextureCache::getInstance().getMemoryUse();
    constexpr double kMegabyte = 1024.0 * 1024.0;
    // statm: the program's size, then its resident size, in pages.
    long size = 0, residentPages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &size, &residentPages) != 2) residentPages = 0;
        std::fclose(statm);
    }
    const double resident = static_cast<double>(residentPages) * static_cast<double>(::sysconf(_SC_PAGESIZE));
    std::fprintf(out_, "memory %s textures %zu decoded_mb %.1f uploaded_mb %.1f rss_mb %.1f\n",
                 screenName(static_cast<int>(screen_)), pictures.textures,
                 static_cast<double>(pictures.decodedBytes) / kMegabyte,
                 static_cast<double>(pictures.uploadedBytes) / kMegabyte, resident / kMegabyte);
    std::fflush(out_);
}

void Autoplay::finish(bool ok, std::string why) {
    if (done_) return;
    if (finishUnreported_) reportFinish("-");
    if (ok) {
        // The final word on the store: everything played is there.
        why = progressFault();
        ok = why.empty();
    }
    done_ = true;
    ok_ = ok;
    if (!why.empty()) std::fprintf(out_, "autoplay: %s\n", why.c_str());
    std::fprintf(out_, "autoplay: %d of %d situations finished, %d random events, seed %u, %s\n",
                 static_cast<int>(played_.size()), options_.situations, monkey_.spent(), options_.seed,
                 ok_ ? "ok" : "FAILED");
    std::fflush(out_);
    // One more frame, so that the program's own last-frame picture shows the end.
    quitNextFrame_ = true;
}
