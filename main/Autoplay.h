#pragma once

#include "engine/app/FrameOverlay.h"
#include "engine/base/Vec2.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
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
// screen it picks volumes and open characters, plays a character's phone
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
// With monkeyEvents > 0 it also spends that many random events among its
// moves: taps and drags anywhere, and host answers at random times (reward,
// close, portal close, a tap on the host's close button). Throughout it
// checks that stored scores only rise and open flags only go from false to
// true.
class Autoplay : public engine::FrameOverlay {
public:
    struct Options {
        int situations = 0; // 0: stop at the first frame of the top screen, after reporting it
        uint32_t seed = 1;
        std::string screenshotDir; // "" for none
        int monkeyEvents = 0;
        // Without a window nobody sees the frames, so the scene is drawn only
        // for the last one (screenshots draw it themselves).
        bool skipDrawing = false;
    };

    Autoplay(Options options, host::DesktopHost& host, engine::Application& application,
             std::FILE* out = stdout);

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
    struct Played {
        int volume = 0, stage = 0, situation = 0, score = 0;
    };
    using ProgressKey = std::tuple<int, int, int>; // volume, stage, situation (0: the open flag)

    void step();
    void onScreenEntered();
    bool handleHostView();
    bool handleLayers(engine::Node* scene);
    void actOnTop(engine::Node* screen);
    void actOnStageSelect(engine::Node* screen);
    void actOnPlay(engine::Node* screen);
    void actOnFinish(engine::Node* screen);
    void actOnReview(engine::Node* screen);
    void monkeyEvent();

    void tapNode(engine::Node* node);
    void tapDesign(const engine::Vec2& point);
    void tapFrame(float x, float y);
    // A finger down at from, moved to to and lifted, all in one frame (so
    // nothing glides on), unless a host view lies at from.
    void dragDesign(const engine::Vec2& from, const engine::Vec2& to);
    void releasePending();
    engine::Vec2 designToFrame(const engine::Vec2& design) const;

    // "" while stored progress only grew and holds every finished play.
    std::string progressFault();
    void saveScreenshot();
    void finish(bool ok, std::string why);
    int randomInt(int low, int high);

    Options options_;
    host::DesktopHost& host_;
    engine::Application& application_;
    std::FILE* out_;
    std::mt19937 random_;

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

    // The pending release of a tap: by the host or by the game.
    enum class Release { None, Host, Game };
    Release release_ = Release::None;
    engine::Vec2 releaseDesign_;
    float releaseFrameX_ = 0, releaseFrameY_ = 0;

    // The plan: a stage of a volume, its phone chat and then its date.
    int volume_ = -1;
    int stage_ = -1;
    int shownStage_ = -1;
    int wantedSituation_ = 1;
    bool leaveVolume_ = false;
    // Of the finish screen on show: whether its situation is counted, and
    // whether its answers were looked back at (once a situation).
    bool finishRecorded_ = false;
    bool answersReviewed_ = false;
    bool reviewEndShown_ = false;

    std::vector<Played> played_;
    std::map<ProgressKey, int> progress_;
    int monkeyLeft_ = 0;
    bool done_ = false;
    bool ok_ = false;
    bool quitNextFrame_ = false;
    engine::Renderer* detachedRenderer_ = nullptr;
};
