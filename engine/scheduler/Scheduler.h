#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Per-target update callbacks and keyed timers, run by update(dt) once per
// frame. A target is any object address (usually a Node); pausing a target
// holds all its callbacks. Callbacks may schedule and unschedule freely
// while the scheduler runs: new ones start on the next frame, removed ones
// never run again.
class Scheduler {
public:
    static constexpr unsigned kRepeatForever = UINT_MAX;
    // Runs before every other update callback (the action manager uses it).
    static constexpr int kPrioritySystem = INT_MIN;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // One update callback per target, called every frame with dt; lower
    // priorities run first, equal ones in scheduling order. Scheduling again
    // replaces the callback and priority.
    void scheduleUpdate(void* target, std::function<void(float)> callback, int priority, bool paused);
    void unscheduleUpdate(void* target);
    bool isUpdateScheduled(void* target) const;

    // Calls callback after delay seconds, then every interval seconds, repeat
    // more times after the first (kRepeatForever: until unscheduled). An
    // interval of 0 calls it once per frame. Late frames carry their extra
    // time over, so a 0.5 s timer fires at 0.5, 1.0, 1.5 s of engine time.
    // The callback receives the time since its previous call. Scheduling a
    // key already scheduled for the target updates it in place.
    void schedule(std::function<void(float)> callback, void* target, float interval, unsigned repeat,
                  float delay, bool paused, const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, void* target, float delay, bool paused,
                      const std::string& key) {
        schedule(std::move(callback), target, 0.0f, 0, delay, paused, key);
    }
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, void* target) const;
    void unscheduleAllForTarget(void* target);
    // Everything, including system callbacks.
    void unscheduleAll();

    // Pausing a target that has nothing scheduled still holds what it
    // schedules later, until it is resumed or unscheduled entirely.
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Runs function on the main thread at the start of the next frame; safe
    // from any thread.
    void performFunctionInMainThread(std::function<void()> function);

    // Multiplies every dt (1 = real time).
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    void update(float dt);

private:
    struct TargetState;
    struct Entry;

    TargetState& stateFor(void* target, bool paused);
    TargetState* findState(void* target) const;
    void cancel(const std::shared_ptr<Entry>& entry);
    void dropStateIfUnused(void* target);
    void runUpdates(float dt);
    void runTimers(float dt);
    static void fireTimer(Entry& entry, float dt);
    void compact();

    std::unordered_map<void*, std::unique_ptr<TargetState>> targets_;
    std::vector<std::shared_ptr<Entry>> updates_; // sorted by priority
    std::vector<std::shared_ptr<Entry>> timers_;  // in scheduling order
    bool updating_ = false;
    bool needsCompaction_ = false;
    float timeScale_ = 1.0f;
};

} // namespace engine
