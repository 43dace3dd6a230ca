#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

// Runs the actions of every node, once per frame. Each target's actions are
// stepped in the order they were started; a paused target (a node that is
// not running) keeps its actions waiting. The manager holds a reference to
// each action, not to the target: a node's destruction removes its actions.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    // Looks the action up among the target's without touching it, so an
    // action that already finished (and may be gone) is simply not found.
    void removeActionFromTarget(const Action* action, Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

private:
    struct TargetActions;

    TargetActions* find(const Node* target) const;
    void removeAt(TargetActions& record, size_t index);
    void dropIfEmpty(Node* target);
    void compact();

    std::unordered_map<const Node*, std::unique_ptr<TargetActions>> targets_;
    std::vector<TargetActions*> order_; // targets in the order they got their first action
    std::vector<std::unique_ptr<TargetActions>> graveyard_; // removed while updating
    bool updating_ = false;
    bool needsCompaction_ = false;
};

} // namespace engine
