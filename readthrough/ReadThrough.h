#pragma once

#include "contentcheck/ContentChecker.h"
#include "engine/app/FrameOverlay.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "readthrough/ReadThroughModel.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Application;
class Image;
class Node;
} // namespace engine

// Pictures every question of the volumes read as the play screen shows it
// (the question and its four answers, in its situation's layout, with its
// background), the title card of each situation, and each answer's
// reaction as the result screen shows it, and writes DIR/index.html with a
// page per volume (see ReadThroughPages). The pictures come from the real
// screens, built and run frame by frame as in play; a reaction that comes
// out the same picture as an earlier one is written once.
//
// It sits between the frame loop and the desktop host, which still gets
// every frame first. It starts when the stages are loaded (begin) and ends
// the program when the pages are written.
class ReadThrough : public engine::FrameOverlay {
public:
    struct Options {
        std::string dir;
        std::optional<StageManager::kGameType> volume; // all six when empty
        std::string documentName;
        // The played document's text and its findings.
        std::function<std::string()> documentText;
        std::function<ContentReport(const std::string& text)> check;
    };

    ReadThrough(Options options, engine::FrameOverlay& host, engine::Application& application,
                std::FILE* out = stdout);

    // Takes over from the splash once the stages are loaded.
    void begin();

    void updateOverlay(double seconds) override;
    bool overlayTouch(engine::TouchPhase phase, float frameX, float frameY) override;
    bool overlayWheel(float frameX, float frameY) override;
    void drawOverlay(engine::Renderer& renderer, float frameWidth, float frameHeight) override;

    // 0 once every picture and page is written.
    int exitCode() const { return done_ && failures_ == 0 ? 0 : 1; }
    bool finished() const { return done_; }

    // Game time a screen may take to show what is pictured before it is
    // pictured as it is, with a note.
    static constexpr double kScreenTimeLimit = 10.0;

private:
    enum class Phase { Idle, Play, Result, Done };
    // One question to picture: indices into volumes_.
    struct Job {
        size_t volume, character, situation, question;
    };

    void buildPlan();
    void step();
    void startQuestion();
    void stepPlay(engine::Node* screen);
    void startResult();
    void stepResult();
    // Runs scene in place of the running one; false while it has not yet started.
    void show(engine::Scene* scene);
    void nextJob();
    // Writes the pages, reports and stops.
    void finish();
    // Ends the run after this frame.
    void stop();

    readthrough::Question& question();
    std::string picturePath(const std::string& suffix) const;
    std::string save(const engine::Image& image, const std::string& relativePath);
    std::string takePicture(const std::string& suffix);
    double elapsed() const { return clock_ - phaseStartedAt_; }

    Options options_;
    engine::FrameOverlay& host_;
    engine::Application& application_;
    std::FILE* out_;

    std::vector<readthrough::Volume> volumes_;
    ContentReport report_;
    std::vector<Job> jobs_;
    size_t job_ = 0;
    size_t answer_ = 0;
    Phase phase_ = Phase::Idle;
    double clock_ = 0;
    double phaseStartedAt_ = 0;
    // The scene asked for, held until it runs.
    engine::RefPtr<engine::Scene> expected_;
    double enteredAt_ = -1;
    bool cardTaken_ = false;
    int settleFrames_ = 0;
    // Pictures written so far, by their pixels' hash.
    std::map<uint64_t, std::string> written_;
    size_t pictureFiles_ = 0;
    int failures_ = 0;
    bool done_ = false;
    bool quitNextFrame_ = false;
    engine::Renderer* detachedRenderer_ = nullptr;
    std::chrono::steady_clock::time_point startedAt_;
};
