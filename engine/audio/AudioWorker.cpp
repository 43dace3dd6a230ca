/*
 * Carries the game's audio calls to the Mixer. post() notes each call on the board and queues it;
 * runQueued() takes the whole queue at once, runs it on the mixer with the lock released, then
 * books what ended. With a thread, serve() loads the mixer and loops over that work; without one,
 * the constructor loads it and post() or a query does the work itself. mutex_ guards the queue,
 * the state, the counters and the board, while mixer_ and watching_ need no lock because the audio
 * side alone touches them.
 */
#include "engine/audio/AudioWorker.h"

#include "engine/audio/MixerLibrary.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr const char* kTag = "Audio";
// How often the audio side looks for effects and tracks that ended by
// themselves, while any may (not at all otherwise).
constexpr std::chrono::milliseconds kPollInterval{20};

} // namespace

AudioWorker::AudioWorker(AudioEngine::Options options) : options_(std::move(options)) {
    // Started in the body, after every member is built, because serve() may use them at once.
    threaded_ = startThread();
    if (!threaded_) load();
}

AudioWorker::~AudioWorker() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        // Calls not yet begun are dropped; a batch already taken by runQueued() is still finished
        // before the join returns.
        queue_.clear();
    }
    work_.notify_all();
    if (thread_.joinable()) thread_.join();
    mixer_.reset();
}

AudioWorker::State AudioWorker::state() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return state_;
}

void AudioWorker::serve() {
    load();
    std::unique_lock<std::mutex> lock(mutex_);
    const auto wake = [this] { return stopping_ || !queue_.empty(); };
    // A failed load leaves the state Silent, so the thread ends here at once and is only left to
    // be joined.
    while (!stopping_ && state_ == State::Ready) {
        // With nothing that can end by itself, the thread sleeps until a call or the stop;
        // otherwise it wakes every kPollInterval to look.
        if (!watching_) {
            work_.wait(lock, wake);
        } else if (!work_.wait_for(lock, kPollInterval, wake)) {
            // refresh() takes the mutex itself, so holding it here would deadlock.
            lock.unlock();
            refresh();
            lock.lock();
            continue;
        }
        if (!stopping_) runQueued(lock);
    }
    lock.unlock();
    mixer_.reset(); // the device closes on the thread that opened it
}

void AudioWorker::load() {
    std::string why;
    const MixerLibrary* mix = MixerLibrary::get(options_.library, why);
    const auto stopRequested = [this] {
        const std::lock_guard<std::mutex> lock(mutex_);
        return stopping_;
    };
    // The library load can take a while; asking again here avoids opening a device that the
    // destructor is already waiting to see closed.
    if (mix && !stopRequested()) {
        mixer_ = std::make_unique<Mixer>(*mix);
        mixer_->setLateEffectLimit(options_.lateEffectLimit);
        if (!mixer_->open(why)) mixer_.reset();
    }
    // Runs on the audio side, without the lock and before the state turns Ready, so no queued call
    // has reached the mixer yet.
    if (mixer_ && options_.beforeReady) options_.beforeReady();
    // Logged before anyone can learn of the silence, and outside the lock.
    if (!mixer_ && !stopRequested()) Log::warning(kTag, "no sound: " + why);
    const std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return;
    if (!mixer_) {
        goSilent();
        return;
    }
    state_ = State::Ready;
}

// Called with the lock held; it is let go while the mixer works.
void AudioWorker::runQueued(std::unique_lock<std::mutex>& lock) {
    std::deque<AudioCommand> calls;
    // Swapping empties the queue in one step, so post() can go on adding calls while this batch
    // runs.
    calls.swap(queue_);
    lock.unlock();
    MixerReport report;
    bool inspect = false;
    for (const AudioCommand& call : calls) {
        mixer_->carryOut(call, report);
        inspect = inspect || call.kind == AudioCommand::Kind::Inspect;
    }
    // Polled after the batch, so that watching_ takes in the effects and music it has just
    // started.
    mixer_->poll(report);
    const MixerState state = inspect ? mixer_->state() : MixerState{};
    watching_ = mixer_->isWatching();
    lock.lock();
    noteEnded(report);
    if (inspect) inspected_ = state;
    // Numbers count up from 1 in queue order, so a total is enough to tell what is done: after a
    // first batch of three calls it is 3, and an inspect() waiting for number 3 wakes.
    carriedOut_ += calls.size();
    done_.notify_all();
}

// What ended by itself since the last look.
void AudioWorker::refresh() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // mixer_ is null when silent, so the poll below must not be reached then.
        if (state_ != State::Ready) return;
    }
    MixerReport report;
    mixer_->poll(report);
    watching_ = mixer_->isWatching();
    const std::lock_guard<std::mutex> lock(mutex_);
    noteEnded(report);
}

std::uint64_t AudioWorker::post(AudioCommand command) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (state_ == State::Silent || stopping_) return 0;
    // Stamped when asked, not when run, so time spent loading or queued counts towards the late
    // effect limit.
    command.asked = std::chrono::steady_clock::now();
    noteAsked(command);
    queue_.push_back(std::move(command));
    const std::uint64_t number = ++posted_;
    if (threaded_) {
        lock.unlock();
        work_.notify_one();
    } else if (state_ == State::Ready) {
        runQueued(lock);
    }
    return number;
}

void AudioWorker::noteAsked(const AudioCommand& command) {
    using Kind = AudioCommand::Kind;
    switch (command.kind) {
    case Kind::PlayMusic:
        musicTicket_ = command.id;
        musicOn_ = true;
        musicPaused_ = false;
        return;
    case Kind::StopMusic:
        musicOn_ = false;
        musicPaused_ = false;
        return;
    case Kind::PauseMusic:
        musicPaused_ = true;
        return;
    case Kind::ResumeMusic:
        musicPaused_ = false;
        return;
    case Kind::PlayEffect:
        // Noted before it is known whether the effect can play; a failure or a drop comes back in
        // endedEffects and takes it off again.
        liveEffects_[command.id] = command.path;
        return;
    case Kind::StopEffect:
        liveEffects_.erase(command.id);
        return;
    case Kind::StopAllEffects:
        liveEffects_.clear();
        return;
    case Kind::UnloadEffect:
        std::erase_if(liveEffects_, [&command](const auto& live) { return live.second == command.path; });
        return;
    default:
        return;
    }
}

void AudioWorker::noteEnded(const MixerReport& report) {
    for (const int id : report.endedEffects) liveEffects_.erase(id);
    // The ticket keeps an old track from switching off a new one: if 8 was asked for while 7 was
    // ending, the report for 7 does not match and musicOn_ stays true.
    if (report.endedMusic && *report.endedMusic == musicTicket_) musicOn_ = false;
}

// Called with the lock held: nothing will play, and nothing is waited for.
void AudioWorker::goSilent() {
    state_ = State::Silent;
    queue_.clear();
    // Counts the dropped calls as done, so no waiter is left behind.
    carriedOut_ = posted_;
    liveEffects_.clear();
    musicOn_ = false;
    done_.notify_all();
}

bool AudioWorker::isMusicPlaying() {
    if (!threaded_) refresh();
    const std::lock_guard<std::mutex> lock(mutex_);
    return musicOn_ && !musicPaused_;
}

bool AudioWorker::isEffectPlaying(int id) {
    if (!threaded_) refresh();
    const std::lock_guard<std::mutex> lock(mutex_);
    return liveEffects_.count(id) != 0;
}

std::optional<MixerState> AudioWorker::inspect(std::chrono::milliseconds timeout) {
    const std::uint64_t number = post(AudioCommand{});
    if (number == 0) return std::nullopt;
    std::unique_lock<std::mutex> lock(mutex_);
    // Without a thread, post() has already run the call, so this returns at once.
    const bool done = done_.wait_for(
        lock, timeout, [this, number] { return carriedOut_ >= number || state_ == State::Silent; });
    if (!done || state_ == State::Silent) return std::nullopt;
    return inspected_;
}

} // namespace engine
