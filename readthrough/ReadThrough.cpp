/*
 * Plays every question of the chosen volumes through the game's own play and result scenes,
 * pictures what they show and writes pages around the pictures. begin() takes the checker's
 * report, lays the content out in volumes_ with a flat list of jobs_, and shows the first
 * question; after that updateOverlay drives the work, one step() a frame. A job passes from Play
 * to one Result for each answer, and then nextJob() moves on. Pictures and notes are stored in
 * volumes_ on the way, which finish() hands to the page writer before stop() asks for the end. A
 * picture that fails is counted and the walk continues.
 */
#include "readthrough/ReadThrough.h"

#include "engine/app/Application.h"
#include "engine/app/FrameCapture.h"
#include "engine/base/Random.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/AppInfo.h"
#include "game/data/GameManager.h"
#include "game/layers/StartLayer.h"
#include "game/scenes/PlayScene.h"
#include "game/scenes/ResultScene.h"
#include "game/util/UtilString.h"
#include "readthrough/ReadThroughPages.h"

#include <cstdio>
#include <map>

namespace {

using readthrough::Answer;
using readthrough::Character;
using readthrough::Question;
using readthrough::Situation;
using readthrough::Volume;

// Frames after the answers are up, for the last pop-in to rest at its size.
constexpr int kPlaySettleFrames = 2;
// The reaction is pictured once the bad grade's background has slid home
// (0.5 s) and the balloon rests between two pulses.
constexpr double kResultSettleTime = 0.6;
// The same seed for every screen, so that a reaction's particles come out
// the same each time and equal reactions are written once.
constexpr uint32_t kParticleSeed = 1;

// The scene's first child is taken as its screen. A missing or empty scene gives null, which
// stepPlay treats as a play screen that is not there yet.
engine::Node* screenOf(engine::Scene* scene) {
    return scene && !scene->getChildren().empty() ? scene->getChildren().front() : nullptr;
}

// FNV-1a over the size and the pixels.
uint64_t pictureHash(const engine::Image& image) {
    uint64_t hash = 14695981039346656037ull;
    const auto mix = [&hash](uint8_t byte) {
        hash ^= byte;
        hash *= 1099511628211ull;
    };
    // The size goes in first, so that pictures of different shape but equal bytes, such as 2 by 8
    // and 4 by 4, do not hash alike.
    for (const int side : {image.getWidth(), image.getHeight()}) {
        // Four bytes a side, the lowest first: a width of 1280 (0x500) is mixed as 0, 5, 0, 0.
        for (int shift = 0; shift < 32; shift += 8) mix(static_cast<uint8_t>(side >> shift));
    }
    for (const uint8_t byte : image.getPixels()) mix(byte);
    return hash;
}

// The record of each stage id the volume holds, the last of an id as the game takes it.
std::map<int32_t, StageManager::StageData> stagesById(StageManager::kGameType type) {
    // The map is sorted by id, which also sets the order of the characters in the plan.
    std::map<int32_t, StageManager::StageData> byId;
    for (StageManager::StageData& stage : StageManager::getInstance().getVolumeStages(type)) {
        // A record with id -1 is passed over, and a later record replaces an earlier one of the
        // same id.
        if (stage.stageId != -1) byId[stage.stageId] = std::move(stage);
    }
    return byId;
}

Situation situationOf(StageManager::kSituationType type,
                      const std::vector<StageManager::SectionData>& sections) {
    Situation situation;
    situation.type = type;
    for (const StageManager::SectionData& section : sections) {
        Question question;
        // Counted from 1 for the reader, while a job counts its questions from 0.
        question.number = static_cast<int>(situation.questions.size()) + 1;
        question.sectionId = section.sectionId;
        question.text = section.question;
        for (size_t i = 0; i < section.answers.size(); ++i) {
            // An answer without a score of its own is graded bad: with three answers and two
            // scores, the third one is. The picture stays empty until stepResult fills it in.
            const auto grade = i < section.scores.size() ? section.scores[i] : StageManager::kScoreBad;
            question.answers.push_back(
                {section.answers[i], grade, "", StageManager::reactionTo(section, static_cast<int32_t>(i))});
        }
        situation.questions.push_back(std::move(question));
    }
    return situation;
}

// Looks at the direct children only, and needs a screen that is not null.
bool hasStartCard(const engine::Node* screen) {
    for (const engine::Node* child : screen->getChildren()) {
        if (dynamic_cast<const StartLayer*>(child)) return true;
    }
    return false;
}

// A fixed word for the picture's file name.
const char* situationTag(StageManager::kSituationType type) {
    return type == StageManager::kSituationLine ? "line" : "date";
}

} // namespace

// Keeps what it is given and starts nothing; the work waits for begin().
ReadThrough::ReadThrough(Options options, engine::FrameOverlay& host, engine::Application& application,
                         std::FILE* out)
    : options_(std::move(options)), host_(host), application_(application), out_(out) {}

void ReadThrough::begin() {
    startedAt_ = std::chrono::steady_clock::now();
    // The report comes before the plan because buildPlan copies the volume summaries out of it.
    // Without a checker or a document text it stays as it was.
    if (options_.check && options_.documentText) report_ = options_.check(options_.documentText());
    buildPlan();
    auto& files = engine::FileUtils::getInstance();
    // save() writes straight into these folders, so they must exist before the first picture. If
    // one cannot be made, the run ends here without pages.
    for (const Volume& volume : volumes_) {
        const std::string folder = options_.dir + "/" + StageManager::getResourceDirName(volume.type);
        if (!files.createDirectories(folder)) {
            std::fprintf(stderr, "read-through: cannot make the folder %s: nothing pictured\n",
                         folder.c_str());
            ++failures_;
            stop();
            return;
        }
    }
    // The trap advertisement would cover the reactions: a read-through shows the content only.
    AppInfo::getInstance().trapOn = false;
    // With no question to show, the pages are still written, with the report's findings.
    if (jobs_.empty()) {
        finish();
        return;
    }
    startQuestion();
}

void ReadThrough::buildPlan() {
    for (int type = StageManager::kDate1; type < StageManager::kGameTypeCount; ++type) {
        const auto volumeType = static_cast<StageManager::kGameType>(type);
        if (options_.volume && *options_.volume != volumeType) continue;
        Volume volume;
        volume.type = volumeType;
        for (const VolumeSummary& summary : report_.volumes) {
            if (summary.volume == StageManager::getDataName(volumeType)) volume.summary = summary.describe();
        }
        for (auto& [id, stage] : stagesById(volumeType)) {
            Character character;
            for (const auto situation : {StageManager::kSituationLine, StageManager::kSituationDate}) {
                const auto sections = stage.sections.find(situation);
                // A situation without questions is left out, so a position in the list is not its
                // type: a character with only a date has it at position 0. This is why
                // startQuestion passes the stored type to the game.
                if (sections == stage.sections.end() || sections->second.empty()) continue;
                character.situations.push_back(situationOf(situation, sections->second));
            }
            // The sections have been turned into situations above; the stage is kept for its other
            // fields, without a second copy of them.
            stage.sections.clear();
            character.stage = std::move(stage);
            volume.characters.push_back(std::move(character));
        }
        volumes_.push_back(std::move(volume));
    }
    // Jobs are positions in volumes_, listed once it is complete. A character with situations of 3
    // and 2 questions gives 5 jobs in a row, and the jobs of one volume stay together, which lets
    // startQuestion load each volume once.
    for (size_t v = 0; v < volumes_.size(); ++v) {
        for (size_t c = 0; c < volumes_[v].characters.size(); ++c) {
            const auto& situations = volumes_[v].characters[c].situations;
            for (size_t s = 0; s < situations.size(); ++s) {
                for (size_t q = 0; q < situations[s].questions.size(); ++q) jobs_.push_back({v, c, s, q});
            }
        }
    }
}

// The question of the current job, to be asked for only while job_ is below the number of jobs.
Question& ReadThrough::question() {
    const Job& job = jobs_[job_];
    return volumes_[job.volume].characters[job.character].situations[job.situation].questions[job.question];
}

void ReadThrough::updateOverlay(double seconds) {
    host_.updateOverlay(seconds);
    // stop() sets this flag and the next call takes it up. It has to be tested before the phase,
    // which is Done by then and would return first.
    if (quitNextFrame_) {
        quitNextFrame_ = false;
        application_.quit();
    }
    if (phase_ == Phase::Idle || phase_ == Phase::Done) return;
    // Nobody looks at the frames: the screens are drawn only when pictured.
    auto* director = engine::Director::getInstance();
    // Tested each frame, so a renderer that has been set again is taken off again; stop() puts it
    // back.
    if (director->getRenderer()) {
        detachedRenderer_ = director->getRenderer();
        director->setRenderer(nullptr);
    }
    // The waits run on this sum of frame times, not on the wall clock, so a slow machine gives a
    // screen no less game time.
    clock_ += seconds;
    step();
}

bool ReadThrough::overlayTouch(engine::TouchPhase phase, float frameX, float frameY) {
    return host_.overlayTouch(phase, frameX, frameY);
}

bool ReadThrough::overlayWheel(float frameX, float frameY) { return host_.overlayWheel(frameX, frameY); }

void ReadThrough::drawOverlay(engine::Renderer& renderer, float frameWidth, float frameHeight) {
    host_.drawOverlay(renderer, frameWidth, frameHeight);
}

void ReadThrough::show(engine::Scene* scene) {
    // step() compares the running scene with this one, so the scene being replaced is not taken
    // for the new one.
    expected_ = scene;
    // -1 means not entered yet; step() writes the time at which the scene is first seen running.
    enteredAt_ = -1;
    phaseStartedAt_ = clock_;
    engine::Random::getInstance().seed(kParticleSeed);
    engine::Director::getInstance()->replaceScene(scene);
}

void ReadThrough::startQuestion() {
    const Job& job = jobs_[job_];
    const Volume& volume = volumes_[job.volume];
    const Character& character = volume.characters[job.character];
    // Setting the volume again for each question would only load the same stages anew, so it is
    // done for the first job and where the volume changes.
    auto& game = GameManager::getInstance();
    // As a player who picks the volume first: its stages are loaded last.
    if (job_ == 0 || jobs_[job_ - 1].volume != job.volume) game.setGameType(volume.type);
    game.startPlayAt(character.stage.stageId, character.situations[job.situation].type,
                     static_cast<int32_t>(job.question));
    phase_ = Phase::Play;
    cardTaken_ = false;
    settleFrames_ = 0;
    show(PlayScene::createScene());
}

void ReadThrough::step() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    const bool started = running && running == expected_.get();
    if (started && enteredAt_ < 0) enteredAt_ = clock_;
    // Before the limit this is an ordinary wait. After it the question gets a note and the walk
    // goes on with whatever is on screen, so that one stuck scene does not hold up the rest.
    if (!started) {
        if (elapsed() <= kScreenTimeLimit) return;
        question().note = "a screen did not come up within " +
                          std::to_string(static_cast<int>(kScreenTimeLimit)) +
                          " s; the picture shows what was there instead";
    }
    // stepPlay may move on to Result within this same step. stepResult then finds enteredAt_ back
    // at -1 and the time limit restarted, and waits.
    if (phase_ == Phase::Play) stepPlay(screenOf(running));
    if (phase_ == Phase::Result) stepResult();
}

void ReadThrough::stepPlay(engine::Node* screen) {
    // Null when another screen is up; the wait then lasts until the time limit.
    auto* play = dynamic_cast<PlayScene*>(screen);
    const bool timedOut = elapsed() > kScreenTimeLimit;
    Situation& situation =
        volumes_[jobs_[job_].volume].characters[jobs_[job_].character].situations[jobs_[job_].situation];
    // The start card is looked for once, on the first question of a situation, and pictured before
    // the touch sends it away.
    if (play && !cardTaken_ && question().number == 1) {
        cardTaken_ = true;
        if (hasStartCard(screen)) {
            situation.card = takePicture("card");
            // Away with it as a player does: a touch anywhere.
            const engine::Size size = engine::Director::getInstance()->getWinSize();
            auto* events = engine::Director::getInstance()->getEventDispatcher();
            events->dispatchTouchBegan({size.width / 2, size.height / 2});
            events->dispatchTouchEnded({size.width / 2, size.height / 2});
        }
    }
    if (!timedOut && (!play || play->getState() != PlayScene::kStateChoosing)) return;
    // The count goes up in each frame in which the answers are up: frames 1 and 2 return here, and
    // the picture is taken in the third.
    if (!timedOut && ++settleFrames_ <= kPlaySettleFrames) return;
    // A note already given by step() is kept, as it names the earlier cause.
    if (timedOut && question().note.empty())
        question().note = "the play screen did not offer the answers within " +
                          std::to_string(static_cast<int>(kScreenTimeLimit)) + " s; pictured as it was";
    // Stored before startResult(), which can move on to the next job and change what question()
    // returns.
    question().picture = takePicture("");
    answer_ = 0;
    startResult();
}

void ReadThrough::startResult() {
    // Reached after the last reaction, and at once for a question that has no answers.
    if (answer_ >= question().answers.size()) {
        nextJob();
        return;
    }
    phase_ = Phase::Result;
    auto& game = GameManager::getInstance();
    game.trapCounter = 0;
    // As chosen on the play screen: the result screen shows the reply to it.
    game.setCurrentAnswer(static_cast<int32_t>(answer_));
    show(ResultScene::createScene(question().answers[answer_].grade));
}

void ReadThrough::stepResult() {
    const bool timedOut = elapsed() > kScreenTimeLimit;
    // Counted from the moment the scene was seen running: entered at 12.0 s, it is pictured in the
    // first frame at or after 12.6 s. Past the time limit it is pictured as it stands.
    if (!timedOut && (enteredAt_ < 0 || clock_ - enteredAt_ < kResultSettleTime)) return;
    Answer& answer = question().answers[answer_];
    // Answers are numbered from 1 in the file names, so answer 0 becomes "a1". The count moves on
    // only after the picture is stored.
    answer.picture = takePicture("a" + std::to_string(answer_ + 1));
    ++answer_;
    startResult();
}

void ReadThrough::nextJob() {
    ++job_;
    // After the last job job_ equals the number of jobs, and question() must not be called any
    // more.
    if (job_ >= jobs_.size()) {
        finish();
        return;
    }
    startQuestion();
}

// The path below the output folder. Stage 3, date, second question gives s03-date-q02.png in the
// volume's folder, and its first reaction s03-date-q02-a1.png.
std::string ReadThrough::picturePath(const std::string& suffix) const {
    const Job& job = jobs_[job_];
    const Volume& volume = volumes_[job.volume];
    const Character& character = volume.characters[job.character];
    const Situation& situation = character.situations[job.situation];
    // Numbers and fixed words only: nothing of the document's text names a file.
    return UtilString::format("%s/s%02d-%s-q%02d%s%s.png",
                              StageManager::getResourceDirName(volume.type).c_str(),
                              static_cast<int>(character.stage.stageId), situationTag(situation.type),
                              static_cast<int>(job.question + 1), suffix.empty() ? "" : "-", suffix.c_str());
}

// Returns the picture's path below the output folder, or an empty text when there was nothing to
// capture or it could not be written.
std::string ReadThrough::takePicture(const std::string& suffix) {
    const engine::Image image = engine::FrameCapture::captureRunningScene();
    if (image.isEmpty()) {
        std::fprintf(stderr, "read-through: nothing to picture for %s\n", picturePath(suffix).c_str());
        ++failures_;
        return "";
    }
    const uint64_t hash = pictureHash(image);
    // An equal picture is not written again: the path of the first one is returned, so several
    // questions or reactions can share a file named after another.
    if (const auto known = written_.find(hash); known != written_.end()) return known->second;
    const std::string path = save(image, picturePath(suffix));
    // A failed write is not remembered, so the next equal picture tries again under its own name.
    if (!path.empty()) written_[hash] = path;
    return path;
}

std::string ReadThrough::save(const engine::Image& image, const std::string& relativePath) {
    const std::string full = options_.dir + "/" + relativePath;
    const std::string part = full + ".part";
    // Written beside, then renamed: an interrupted run leaves no torn picture.
    if (!image.savePng(part) || std::rename(part.c_str(), full.c_str()) != 0) {
        // Runs for a failed write and a failed rename alike, so that no partial file stays behind.
        std::remove(part.c_str());
        std::fprintf(stderr, "read-through: cannot write %s\n", full.c_str());
        ++failures_;
        return "";
    }
    // Counts the files written, not the places that show them.
    ++pictureFiles_;
    return relativePath;
}

// Reached after the last question or when there was none. The pages are written first, so that a
// failure there is counted in the summary line.
void ReadThrough::finish() {
    phase_ = Phase::Done;
    // Real time since begin(), unlike clock_, which adds up game time.
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - startedAt_).count();
    std::string error;
    if (!readthrough::writePages(options_.dir, volumes_, report_.findings,
                                 {options_.documentName, seconds, pictureFiles_}, error)) {
        std::fprintf(stderr, "read-through: %s\n", error.c_str());
        ++failures_;
    }
    size_t characters = 0;
    for (const Volume& volume : volumes_) characters += volume.characters.size();
    std::fprintf(
        out_,
        "read-through: %zu questions of %zu characters in %zu %s, %zu pictures, %s/index.html, %.1f s%s\n",
        jobs_.size(), characters, volumes_.size(), volumes_.size() == 1 ? "volume" : "volumes", pictureFiles_,
        options_.dir.c_str(), seconds, failures_ == 0 ? "" : ", with failures");
    std::fflush(out_);
    stop();
}

// Ends the work after a full walk and after a folder that could not be made. The renderer goes
// back if it was taken off, and the quit itself is left to the next updateOverlay.
void ReadThrough::stop() {
    phase_ = Phase::Done;
    if (detachedRenderer_) engine::Director::getInstance()->setRenderer(detachedRenderer_);
    detachedRenderer_ = nullptr;
    done_ = true;
    quitNextFrame_ = true;
}
