#pragma once

#include "autoplay/Finger.h"
#include "autoplay/Monkey.h"
#include "engine/app/FrameOverlay.h"
#include "engine/base/Vec2.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace engine {
class Application;
class Node;
} // namespace engine

namespace host {
class DesktopHost;
}

// Plays the game as a player would, through touches only: from the top
// screen it picks volumes and open characters (looking through every page
// of a volume's characters, and preferring those it has not played through),
// plays a character's phone
// chat and then its date by tapping answer bubbles and the confirm button
// (chosen by the seed), closes the host's interstitials and portal (a
// rewarded movie is watched to its end), looks back at the answers of every
// situation (scrolling the list to its end with a finger) and comes back
// through the finish screen. It reads the screen (which nodes show, what labels say) and the
// stored progress, and never calls a screen's methods.
//
// It sits between the frame loop and the desktop host: the host still gets
// every frame, every drawing and the real pointer first.
//
// With monkeyEvents > 0 it also spends up to that many random events among
// its moves, monkeyRate a second of game time (Monkey). They stop once the
// last situation has finished, so none starts another. Throughout it checks that stored scores only rise,
// open flags only go from false to true, and the store has its progress on
// disk.
class Autoplay : public engine::FrameOverlay {
public:
    static constexpr double kDefaultMonkeyRate = 10.0;

    struct Options {
        int situations = 0; // 0: stop at the first frame of the top screen, after reporting it
        uint32_t seed = 1;
        std::string screenshotDir; // "" for none
        int monkeyEvents = 0;
        // Random events a second of game time (10: one frame in six at 60 frames a second).
        double monkeyRate = kDefaultMonkeyRate;
        // A "memory" line for every screen once it has settled: the pictures
        // the texture cache holds and the process's resident memory.
        bool reportMemory = false;
    };

    Autoplay(Options options, host::DesktopHost& host, engine::Application& application,
             std::FILE* out = stdout);

    void frameChanged(const engine::FrameLayout& layout) override;
    void updateOverlay(double seconds) override;
    bool overlayTouch(engine::TouchPhase phase, float frameX, float frameY) override;
    bool overlayKey(const engine::EventKeyboard& key) override;
    bool overlayWheel(float frameX, float frameY) override;
    void drawOverlay(engine::Renderer& renderer, float frameWidth, float frameHeight) override;

    // 0 when every situation finished and the store holds what was played.
    int exitCode() const;
    bool finished() const { return done_; }

    // Game time allowed for one situation (and for reaching the top screen)
    // before the run is given up as stuck.
    static constexpr double kSituationTimeLimit = 240.0;

private:
    enum class Screen { None, Splash, Top, StageSelect, Play, Result, Next, Finish, Review };
    // The side roads a player takes now and then, each on its screen: the
    // hint with its movie watched, and closed early; the profile card; the
    // music switch (off and on again); retire and play the situation again;
    // the title's movie and reward portal; the top screen's and the finish
    // screen's review link; share.
    enum class Road {
        HintWatched,
        TitleMovie,
        Profile,
        Share,
        TopReview,
        HintClosedEarly,
        PlayMusic,
        FinishReview,
        TopMusic,
        Retire,
    };
    static constexpr int kRoadCount = 10;
    struct Played {
        int volume = 0, stage = 0, situation = 0, score = 0;
    };
    using ProgressKey = std::tuple<int, int, int>; // volume, stage, situation (0: the open flag)

    void step(double seconds);
    void onScreenEntered();
    bool handleHostView();
    bool handleLayers(engine::Node* scene);
    void actOnTop(engine::Node* screen);
    void actOnStageSelect(engine::Node* screen);
    bool lookThroughPages(engine::Node* screen);
    void chooseStage();
    bool goToPageOf(engine::Node* screen, engine::Node* thumbnail);
    void actOnPlay(engine::Node* screen);
    void actOnFinish(engine::Node* screen);
    void recordFinish();
    void reportFinish(const std::string& shownScore);
    void actOnReview(engine::Node* screen);
    bool roadDue(Road road) const { return roads_.count(road) != 0; }
    bool takeTopRoad(engine::Node* screen);
    bool takePlayRoad(engine::Node* screen);
    bool takeFinishRoad(engine::Node* screen);

    // A tap on the middle of a node that is shown.
    void tapNode(engine::Node* node);

    // "" while stored progress only grew and holds every finished play.
    std::string progressFault();
    void saveScreenshot();
    void reportMemory();
    void finish(bool ok, std::string why);
    int randomInt(int low, int high);

    Options options_;
    host::DesktopHost& host_;
    engine::Application& application_;
    std::FILE* out_;
    std::mt19937 random_;
    Finger finger_;
    Monkey monkey_;

    double clock_ = 0;
    double nextActionAt_ = 0;
    double screenEnteredAt_ = 0;
    double situationStartedAt_ = 0;
    double lastProgressCheck_ = -1e9;
    engine::Node* screenNode_ = nullptr;
    Screen screen_ = Screen::None;
    bool screenReported_ = false;
    bool screenshotTaken_ = false;
    int screenshotCount_ = 0;

    // The plan: a stage of a volume, its phone chat and then its date.
    int volume_ = -1;
    int stage_ = -1;
    int shownStage_ = -1;
    // The open characters seen while looking through a volume's pages.
    std::vector<int> seenOpen_;
    bool lookingThrough_ = false;
    int wantedSituation_ = 1;
    bool leaveVolume_ = false;
    // The last finished situation's line is still to be written.
    bool finishUnreported_ = false;
    // Stages (volume, id) whose wanted situation is not offered.
    std::set<std::pair<int, int>> unplayable_;
    // Of the finish screen on show: whether its answers were looked back at (once a situation).
    bool answersReviewed_ = false;
    bool reviewEndShown_ = false;

    // The side roads due, and the next of the rotation; the dialog the run
    // asked for (hint, retire: answered OK), the movie to close early, the
    // music switch's second tap.
    std::set<Road> roads_;
    int nextRoad_ = 0;
    bool askedDialog_ = false;
    bool closeMovieEarly_ = false;
    double movieShownAt_ = -1;
    int musicTapsLeft_ = 0;
    // The kinds of volume played (date, friendship): the other kind is taken next.
    std::set<bool> kindsPlayed_;

    std::vector<Played> played_;
    std::map<ProgressKey, int> progress_;
    bool done_ = false;
    bool ok_ = false;
    bool quitNextFrame_ = false;
};
