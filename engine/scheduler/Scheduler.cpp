/*
 * Runs per-frame updates and keyed timers for targets identified by pointer. Each entry is shared
 * between an ordered list, which update walks, and its target's state, which serves lookup and
 * pausing. Removing an entry while callbacks run only marks it cancelled, so the lists keep their
 * indices until compact sweeps them after the walk. Entries scheduled during an update are marked
 * fresh and wait for the next one.
 */
#include "engine/scheduler/Scheduler.h"

#include "engine/base/MainThreadQueue.h"

#include <algorithm>

namespace engine {

namespace {
// Float frame times that add up to an interval fire the timer in that frame.
constexpr double kTimeEpsilon = 1e-6;
} // namespace

// Exists while the target has an update, a timer or a pause to remember. Entries point to it
// directly, which works because each state is allocated on its own and does not move when the map
// rehashes.
struct Scheduler::TargetState {
    bool paused = false;
    std::shared_ptr<Entry> update;
    std::unordered_map<std::string, std::shared_ptr<Entry>> timers;
};

struct Scheduler::Entry {
    void* target = nullptr;
    TargetState* state = nullptr; // valid while not cancelled
    std::function<void(float)> callback;
    std::string key;
    int priority = 0;
    double interval = 0.0;
    double delay = 0.0;
    unsigned repeat = 0; // further calls after the first
    unsigned fired = 0;
    double elapsed = 0.0; // since the previous call (or since scheduling)
    bool cancelled = false;
    bool fresh = true; // scheduled during the current update; waits for the next
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

// paused counts only when the state is created here; a target that is already known keeps its
// current pause flag.
Scheduler::TargetState& Scheduler::stateFor(void* target, bool paused) {
    auto& slot = targets_[target];
    if (!slot) {
        slot = std::make_unique<TargetState>();
        slot->paused = paused;
    }
    return *slot;
}

Scheduler::TargetState* Scheduler::findState(void* target) const {
    const auto found = targets_.find(target);
    return found == targets_.end() ? nullptr : found->second.get();
}

// Clearing state matters because the target's state may be destroyed right after this, while the
// entry lives on in its list until compaction.
void Scheduler::cancel(const std::shared_ptr<Entry>& entry) {
    entry->cancelled = true;
    entry->state = nullptr;
    needsCompaction_ = true;
    // The callback may be the one running now; it is released with the entry.
}

void Scheduler::dropStateIfUnused(void* target) {
    const auto found = targets_.find(target);
    if (found == targets_.end()) return;
    const TargetState& state = *found->second;
    // A paused state is kept even when empty, so that whatever is scheduled later for this target
    // starts out paused.
    if (!state.update && state.timers.empty() && !state.paused) targets_.erase(found);
}

// --- updates ----------------------------------------------------------------

void Scheduler::scheduleUpdate(void* target, std::function<void(float)> callback, int priority, bool paused) {
    if (!target || !callback) return;
    TargetState& state = stateFor(target, paused);
    if (state.update) cancel(state.update);
    auto entry = std::make_shared<Entry>();
    entry->target = target;
    entry->state = &state;
    entry->callback = std::move(callback);
    entry->priority = priority;
    entry->fresh = updating_;
    state.update = entry;
    // Lower priorities come first. upper_bound places the entry after those of equal priority, so
    // these keep the order in which they were scheduled.
    const auto position =
        std::upper_bound(updates_.begin(), updates_.end(), priority,
                         [](int p, const std::shared_ptr<Entry>& e) { return p < e->priority; });
    updates_.insert(position, std::move(entry));
}

void Scheduler::unscheduleUpdate(void* target) {
    TargetState* state = findState(target);
    if (!state || !state->update) return;
    cancel(state->update);
    state->update.reset();
    dropStateIfUnused(target);
}

bool Scheduler::isUpdateScheduled(void* target) const {
    const TargetState* state = findState(target);
    return state && state->update;
}

// --- timers -----------------------------------------------------------------

void Scheduler::schedule(std::function<void(float)> callback, void* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    if (!target || !callback) return;
    TargetState& state = stateFor(target, paused);
    auto& slot = state.timers[key];
    if (!slot) {
        slot = std::make_shared<Entry>();
        slot->target = target;
        slot->state = &state;
        slot->key = key;
        slot->fresh = updating_;
        timers_.push_back(slot);
    }
    // Rescheduling a key keeps its place and restarts its clock.
    slot->fresh = updating_;
    slot->callback = std::move(callback);
    // A negative interval becomes 0, which means a call every frame.
    slot->interval = static_cast<double>(std::max(0.0f, interval));
    slot->delay = static_cast<double>(std::max(0.0f, delay));
    slot->repeat = repeat;
    slot->fired = 0;
    slot->elapsed = 0.0;
}

void Scheduler::unschedule(const std::string& key, void* target) {
    TargetState* state = findState(target);
    if (!state) return;
    const auto found = state->timers.find(key);
    if (found == state->timers.end()) return;
    cancel(found->second);
    state->timers.erase(found);
    dropStateIfUnused(target);
}

bool Scheduler::isScheduled(const std::string& key, void* target) const {
    const TargetState* state = findState(target);
    return state && state->timers.count(key) > 0;
}

void Scheduler::unscheduleAllForTarget(void* target) {
    const auto found = targets_.find(target);
    if (found == targets_.end()) return;
    TargetState& state = *found->second;
    if (state.update) cancel(state.update);
    for (auto& [key, entry] : state.timers) cancel(entry);
    // The pause flag goes with the state, so the next schedule for this target takes the flag it
    // is passed.
    targets_.erase(found);
}

void Scheduler::unscheduleAll() {
    for (auto& entry : updates_) cancel(entry);
    for (auto& entry : timers_) cancel(entry);
    targets_.clear();
    if (!updating_) compact();
}

// --- pausing ----------------------------------------------------------------

void Scheduler::pauseTarget(void* target) {
    // Creates the state if needed, so a target can be paused before anything is scheduled for it.
    if (target) stateFor(target, true).paused = true;
}

void Scheduler::resumeTarget(void* target) {
    TargetState* state = findState(target);
    if (!state) return;
    state->paused = false;
    dropStateIfUnused(target);
}

bool Scheduler::isTargetPaused(void* target) const {
    const TargetState* state = findState(target);
    return state && state->paused;
}

void Scheduler::performFunctionInMainThread(std::function<void()> function) {
    MainThreadQueue::getInstance().post(std::move(function));
}

// --- running ----------------------------------------------------------------

void Scheduler::update(float dt) {
    dt *= timeScale_;
    updating_ = true;
    runUpdates(dt);
    runTimers(dt);
    updating_ = false;
    // Entries made by callbacks in this update have sat out both walks by now and become due from
    // the next one.
    for (auto& entry : updates_) entry->fresh = false;
    for (auto& entry : timers_) entry->fresh = false;
    if (needsCompaction_) compact();
}

void Scheduler::runUpdates(float dt) {
    // Index loop: callbacks may add entries (which reallocates) while we run.
    for (size_t index = 0; index < updates_.size(); ++index) {
        const std::shared_ptr<Entry> entry = updates_[index];
        // The cancelled test has to come first, since a cancelled entry has a null state.
        if (entry->cancelled || entry->fresh || entry->state->paused) continue;
        entry->callback(dt);
    }
}

void Scheduler::runTimers(float dt) {
    for (size_t index = 0; index < timers_.size(); ++index) {
        // This copy keeps the entry alive through its callback and the removal below, which still
        // reads its key and target after the list of timers may have changed.
        const std::shared_ptr<Entry> entry = timers_[index];
        if (entry->cancelled || entry->fresh || entry->state->paused) continue;
        fireTimer(*entry, dt);
        // repeat counts the calls after the first, so repeat 2 ends once fired reaches 3. A
        // callback that rescheduled its own key has set fired back to 0, and its timer stays.
        if (!entry->cancelled && entry->repeat != kRepeatForever && entry->fired > entry->repeat) {
            // Fetched before cancel, which clears the entry's pointer.
            TargetState* state = entry->state;
            cancel(entry);
            state->timers.erase(entry->key);
            dropStateIfUnused(entry->target);
        }
    }
}

// Calls the timer once for each period that ended within this frame, so a
// long frame does not lose calls; each call gets the length of its period.
void Scheduler::fireTimer(Entry& entry, float dt) {
    entry.elapsed += static_cast<double>(dt);
    while (!entry.cancelled && (entry.repeat == kRepeatForever || entry.fired <= entry.repeat)) {
        // Only the first call waits for the delay, and it does so instead of the interval: delay 2
        // with interval 0.5 fires at 2, 2.5, 3. Without a delay the first call comes after one
        // interval.
        const double period = entry.fired == 0 && entry.delay > 0.0 ? entry.delay : entry.interval;
        if (period <= 0.0) {
            // Every frame: one call with the frame's time.
            const auto frameTime = static_cast<float>(entry.elapsed);
            // Time left over from a delay is passed on here: delay 1 with interval 0 and a first
            // frame of 1.2 gives a call with 1.0 and then one with about 0.2.
            entry.elapsed = 0.0;
            ++entry.fired;
            auto callback = entry.callback; // the call may reschedule this key
            callback(frameTime);
            return;
        }
        if (entry.elapsed + kTimeEpsilon < period) return;
        // With an interval of 0.5, a frame of 1.2 makes two calls and carries about 0.2 over. The
        // clamp covers a timer that fired slightly early through the epsilon. Both counters change
        // before the call, so a callback that reschedules its key does not have its reset
        // overwritten.
        entry.elapsed = std::max(0.0, entry.elapsed - period);
        ++entry.fired;
        auto callback = entry.callback;
        callback(static_cast<float>(period));
    }
}

// Must not run while the lists are being walked, because it shifts entries to lower indices. The
// remaining entries keep their order, and with it the priority order of updates_.
void Scheduler::compact() {
    const auto isCancelled = [](const std::shared_ptr<Entry>& entry) { return entry->cancelled; };
    std::erase_if(updates_, isCancelled);
    std::erase_if(timers_, isCancelled);
    needsCompaction_ = false;
}

} // namespace engine
