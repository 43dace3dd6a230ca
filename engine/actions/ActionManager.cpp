/*
 * Keeps a list of actions per target and steps them in update(), in the order the targets were
 * added. targets_ owns the records, while order_ holds plain pointers to them for the loop. During
 * an update a removal must not shift positions, so it nulls slots, parks emptied records in
 * graveyard_ and leaves the cleaning up to compact(). An action is retained when added, and
 * stopped and then released when removed.
 */
#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

struct ActionManager::TargetActions {
    Node* target = nullptr;
    std::vector<Action*> actions; // each holds a reference; null once removed during an update
    bool paused = false;
    bool removed = false;

    // Counts live actions, not slots: a list of nulls counts as 0.
    size_t count() const;
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::TargetActions* ActionManager::find(const Node* target) const {
    const auto found = targets_.find(target);
    return found == targets_.end() ? nullptr : found->second.get();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    auto& slot = targets_[target];
    if (!slot) {
        slot = std::make_unique<TargetActions>();
        slot->target = target;
        // paused matters for a new record; an action added to a known target follows that target's
        // present state.
        slot->paused = paused;
        order_.push_back(slot.get());
    }
    // Adding the same action twice neither retains it again nor restarts it.
    if (std::find(slot->actions.begin(), slot->actions.end(), action) != slot->actions.end()) return;
    action->retain();
    slot->actions.push_back(action);
    action->startWithTarget(target);
}

size_t ActionManager::TargetActions::count() const {
    return static_cast<size_t>(
        std::count_if(actions.begin(), actions.end(), [](const Action* a) { return a; }));
}

void ActionManager::removeAt(TargetActions& record, size_t index) {
    Action* action = record.actions[index];
    if (!action) return;
    if (updating_) {
        // Keep positions stable for the loop that may be walking this list.
        record.actions[index] = nullptr;
        needsCompaction_ = true;
    } else {
        record.actions.erase(record.actions.begin() + static_cast<std::ptrdiff_t>(index));
    }
    // Stopping also tells an action that is advancing right now to go no further.
    action->stop();
    action->release();
}

void ActionManager::dropIfEmpty(Node* target) {
    const auto found = targets_.find(target);
    if (found == targets_.end() || found->second->count() > 0) return;
    // The record may be the one being stepped, and order_ still points at it:
    // it is freed at the next compaction.
    found->second->removed = true;
    graveyard_.push_back(std::move(found->second));
    targets_.erase(found);
    needsCompaction_ = true;
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    // The original target is used because stop() clears the current one.
    TargetActions* record = find(action->getOriginalTarget());
    if (!record) return;
    const auto found = std::find(record->actions.begin(), record->actions.end(), action);
    if (found == record->actions.end()) return;
    // Copied first: the release in removeAt() may lead back here and drop the record.
    Node* target = record->target;
    removeAt(*record, static_cast<size_t>(found - record->actions.begin()));
    dropIfEmpty(target);
}

void ActionManager::removeActionFromTarget(const Action* action, Node* target) {
    TargetActions* record = find(target);
    if (!record || !action) return;
    const auto found = std::find(record->actions.begin(), record->actions.end(), action);
    if (found == record->actions.end()) return;
    removeAt(*record, static_cast<size_t>(found - record->actions.begin()));
    dropIfEmpty(target);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    TargetActions* record = find(target);
    if (!record) return;
    // Takes out the first match alone; others with the same tag keep running.
    for (size_t index = 0; index < record->actions.size(); ++index) {
        if (record->actions[index] && record->actions[index]->getTag() == tag) {
            removeAt(*record, index);
            break;
        }
    }
    dropIfEmpty(target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    TargetActions* record = find(target);
    if (!record) return;
    // Take them all out before stopping any: releasing one may destroy nodes
    // whose own cleanup comes back here.
    std::vector<Action*> taken;
    for (Action*& slot : record->actions) {
        if (slot) taken.push_back(slot);
        slot = nullptr;
    }
    if (updating_) {
        needsCompaction_ = true;
    } else {
        record->actions.clear();
    }
    // Done before the releases, so that a nested call for this target finds no record, and an
    // action added meanwhile gets a new one.
    dropIfEmpty(target);
    for (Action* action : taken) {
        action->stop();
        action->release();
    }
}

void ActionManager::removeAllActions() {
    // Collected first, because each removal erases from targets_ and would upset a walk over it.
    std::vector<Node*> targets;
    targets.reserve(targets_.size());
    for (const auto& [target, record] : targets_) targets.push_back(record->target);
    for (Node* target : targets) removeAllActionsFromTarget(target);
    if (!updating_) compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const TargetActions* record = find(target);
    if (!record) return nullptr;
    for (Action* action : record->actions) {
        if (action && action->getTag() == tag) return action;
    }
    // The action returned above is not retained for the caller.
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const TargetActions* record = find(target);
    return record ? record->count() : 0;
}

void ActionManager::pauseTarget(Node* target) {
    // Without a record nothing is remembered; a later addAction() brings its own paused value.
    if (TargetActions* record = find(target)) record->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (TargetActions* record = find(target)) record->paused = false;
}

void ActionManager::update(float dt) {
    if (needsCompaction_) compact();
    updating_ = true;
    // Targets and actions added during the loop wait for the next frame.
    const size_t targetCount = order_.size();
    for (size_t t = 0; t < targetCount; ++t) {
        // Read by index, as an action added during the loop may reallocate the vector.
        TargetActions* record = order_[t];
        if (record->removed || record->paused) continue;
        const size_t actionCount = record->actions.size();
        for (size_t a = 0; a < actionCount && !record->removed; ++a) {
            Action* action = record->actions[a];
            if (!action) continue;
            // Holds the action through its own step, which may remove it and drop the manager's
            // reference.
            const RefPtr<Action> keepAlive(action);
            action->step(dt);
            // The step may have removed the action, or the whole target.
            if (record->removed || record->actions[a] != action || !action->isDone()) continue;
            removeAt(*record, a);
        }
        // Also reached when the last action finished just now: its slot is null and the count is
        // 0.
        if (!record->removed && record->count() == 0) dropIfEmpty(record->target);
    }
    updating_ = false;
    if (needsCompaction_) compact();
}

void ActionManager::compact() {
    // Must precede graveyard_.clear(), which frees the removed records whose flag is read here.
    std::erase_if(order_, [](const TargetActions* record) { return record->removed; });
    for (TargetActions* record : order_) std::erase(record->actions, nullptr);
    graveyard_.clear();
    needsCompaction_ = false;
}

} // namespace engine
