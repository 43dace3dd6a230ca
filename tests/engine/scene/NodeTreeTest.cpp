/*
 * Checks the node tree: child order, lookups, ownership, cleanup, visiting and the values children
 * inherit. Nodes come from create without a lasting owner and live until the autorelease pool is
 * drained, which a harness frame does. Tests that run no frame can therefore use bare pointers,
 * while those that do must attach or retain whatever they use afterwards. Timers, actions and
 * listeners are tested in a running scene; drawing is tested by visiting a tree with a renderer
 * that records calls, so no pixels are involved.
 */
#include "SceneTestNodes.h"
#include "engine/actions/Actions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scheduler/Scheduler.h"
#include "support/HeadlessHarness.h"

#include <gtest/gtest.h>

namespace {

using coretest::MarkerNode;
using coretest::RecordingRenderer;
using engine::Node;

// Reads the children in the order the parent holds them, so comparing the result checks sorting as
// well as membership.
std::vector<std::string> childNames(const Node* parent) {
    std::vector<std::string> names;
    for (const Node* child : parent->getChildren()) names.push_back(child->getName());
    return names;
}

// Counts destructions, to see that nothing outlives its owners.
class CountedNode : public Node {
public:
    // The new node's first reference is handed to the autorelease pool, so the caller owns
    // nothing. The counter must be set here, as the destructor writes through it without a null
    // check.
    static CountedNode* create(int* destroyed) {
        auto* node = new CountedNode();
        node->destroyed_ = destroyed;
        node->autorelease();
        return node;
    }

protected:
    // Protected, so a node cannot be deleted directly or put on the stack by a test; it goes when
    // its last reference is released.
    ~CountedNode() override { ++*destroyed_; }

private:
    // Borrowed from the test: the integer has to outlive every node that points to it.
    int* destroyed_ = nullptr;
};

class NodeTree : public ::testing::Test {
protected:
    HeadlessHarness harness;
};

TEST_F(NodeTree, ChildrenOrderByZThenArrivalAndLookupsFindDirectChildren) {
    Node* parent = Node::create();
    parent->addChild(MarkerNode::create("a"), 1);
    parent->addChild(MarkerNode::create("b"), -1);
    parent->addChild(MarkerNode::create("c"), 1, 7);
    parent->addChild(MarkerNode::create("d"), 0, "renamed");
    // Sorted by z: b at -1, then the node at 0, then a and c, which share z 1 and keep their order
    // of arrival. A string as third argument replaces the name "d", where a number sets the tag.
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"b", "renamed", "a", "c"}));
    EXPECT_EQ(parent->getChildByTag(7)->getName(), "c");
    EXPECT_EQ(parent->getChildByName("renamed")->getParent(), parent);

    // Re-ordering puts a node after the others of its new z.
    parent->getChildByName("b")->setLocalZOrder(1);
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"renamed", "a", "c", "b"}));

    Node* grandchild = Node::create();
    grandchild->setName("deep");
    parent->getChildByName("a")->addChild(grandchild);
    EXPECT_EQ(parent->getChildByName("deep"), nullptr); // direct children only

    parent->removeChildByTag(7);
    parent->removeChildByName("renamed");
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"a", "b"}));
}

TEST_F(NodeTree, PathLookupSearchesDescendantsDepthFirstAndSkipsEmptyNames) {
    // root: panel (btn (label)), unnamed, btn, section (label)
    Node* root = Node::create();
    Node* panel = MarkerNode::create("panel");
    Node* deepButton = MarkerNode::create("btn");
    Node* deepLabel = MarkerNode::create("label");
    Node* shallowButton = MarkerNode::create("btn");
    Node* section = MarkerNode::create("section");
    Node* sectionLabel = MarkerNode::create("label");
    root->addChild(panel);
    panel->addChild(deepButton);
    deepButton->addChild(deepLabel);
    root->addChild(Node::create()); // no name
    root->addChild(shallowButton);
    root->addChild(section);
    section->addChild(sectionLabel);

    // A path is a list of names split at slashes, each to be found at any depth below the one
    // before; empty parts are ignored. "/section//label/" thus equals "section/label", and "//"
    // has no name left and finds nothing. "section/btn" fails although two buttons exist, because
    // neither lies below the section.
    const struct {
        const char* path;
        Node* found;
    } cases[] = {
        {"btn", deepButton}, // a node's subtree comes before its next sibling
        {"label", deepLabel},
        {"section/label", sectionLabel},
        {"panel/label", deepLabel}, // any depth below the last name
        {"/section//label/", sectionLabel},
        {"section/btn", nullptr},
        {"panel/nothing/label", nullptr},
        {"nothing", nullptr},
        {"", nullptr},
        {"/", nullptr},
        {"//", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(root->findDescendant(c.path), c.found);
    }
    EXPECT_EQ(section->findDescendant("btn"), nullptr); // below the node only
}

TEST_F(NodeTree, RefusesSecondParentsAndNullChildren) {
    Node* first = Node::create();
    Node* second = Node::create();
    Node* child = Node::create();
    first->addChild(child);
    // All three calls are refused without disturbing the tree: the child keeps its first parent,
    // null adds nothing, and a node that became its own child would make an endless loop for every
    // walk.
    second->addChild(child);
    second->addChild(nullptr);
    first->addChild(first);
    EXPECT_EQ(child->getParent(), first);
    EXPECT_EQ(second->getChildrenCount(), 0u);
    EXPECT_EQ(first->getChildrenCount(), 1u);
}

TEST_F(NodeTree, ParentsOwnChildrenAndTheFrameReleasesTheRest) {
    int destroyed = 0;
    Node* root = Node::create();
    // The root is in no scene, so without this reference the first frame would destroy it along
    // with the pool's other nodes.
    root->retain();
    CountedNode* kept = CountedNode::create(&destroyed);
    root->addChild(kept);
    CountedNode::create(&destroyed); // never attached
    harness.frame();
    // Both nodes lose the pool's reference in that frame. Only the unattached one had no other, so
    // the count is 1.
    EXPECT_EQ(destroyed, 1);

    kept->addChild(CountedNode::create(&destroyed));
    harness.frame();
    EXPECT_EQ(destroyed, 1); // held by its parent, not by the pool
    root->removeAllChildren();
    // The count rises at once, without a frame: the root held the last reference to its child, and
    // that child the last to its own, so 1 + 2 = 3.
    EXPECT_EQ(destroyed, 3); // the child and its own child go with it
    root->release();
}

TEST_F(NodeTree, CleanupStopsActionsTimersAndBoundListenersOfTheWholeSubtree) {
    auto* scene = engine::Scene::create();
    harness.runScene(scene);
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    int ticks = 0;
    int heard = 0;
    // An interval of 0 fires once per frame, so ticks counts the frames in which the timer was
    // live.
    child->schedule([&](float) { ++ticks; }, 0.0f, "tick");
    // This action never ends by itself, so a count of zero running actions later can only come
    // from the cleanup.
    child->runAction(engine::RepeatForever::create(engine::MoveBy::create(1.0f, engine::Vec2(10, 0))));
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create("ping", [&](engine::EventCustom*) { ++heard; }), child);

    harness.frame();
    dispatcher->dispatchCustomEvent("ping");
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(heard, 1);

    // The frame above has drained the pool, leaving the scene as the only owner. Without this
    // reference the removal would destroy the subtree before it can be added again.
    parent->retain();
    parent->removeFromParent(); // with cleanup
    // Going back into the running scene tells cleanup from pausing: work that was merely paused
    // would resume and raise both counts in the next frame.
    scene->addChild(parent);
    parent->release();
    harness.frame();
    dispatcher->dispatchCustomEvent("ping");
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(dispatcher->hasEventListener("ping"));
}

TEST_F(NodeTree, RemovingWithoutCleanupKeepsWorkWaitingUntilReadded) {
    auto* scene = engine::Scene::create();
    harness.runScene(scene);
    Node* node = Node::create();
    // Keeps the node alive while it is out of the tree, when neither the pool nor a parent holds
    // it.
    node->retain();
    scene->addChild(node);
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, 0.0f, "tick");
    harness.frame();
    node->removeFromParentAndCleanup(false);
    EXPECT_FALSE(node->isRunning());
    harness.advance(0.1);
    EXPECT_EQ(ticks, 1); // paused while out of the tree
    scene->addChild(node);
    harness.frame();
    // One frame brings one tick; the time spent outside the tree is not made up.
    EXPECT_EQ(ticks, 2);
    node->release();
}

TEST_F(NodeTree, VisitDrawsBehindSelfFrontAndSkipsHiddenBranches) {
    MarkerNode* root = MarkerNode::create("root");
    MarkerNode* back = MarkerNode::create("back");
    MarkerNode* front = MarkerNode::create("front");
    MarkerNode* hidden = MarkerNode::create("hidden");
    // The front child is added before the back one, so the expected order cannot come from
    // insertion order.
    root->addChild(front, 2);
    root->addChild(back, -1);
    root->addChild(hidden, 1);
    hidden->addChild(MarkerNode::create("under-hidden"));
    back->addChild(MarkerNode::create("on-back"));
    hidden->setVisible(false);

    RecordingRenderer renderer;
    root->visit(renderer, engine::AffineTransform::identity());
    // Children with negative z come first, each with its whole subtree, then the node itself, then
    // the remaining children by rising z.
    EXPECT_EQ(renderer.drawn, (std::vector<std::string>{"back", "on-back", "root", "front"}));
}

TEST_F(NodeTree, OpacityAndColourCascadeUnlessTheParentStopsThem) {
    Node* parent = Node::create();
    MarkerNode* child = MarkerNode::create("child");
    parent->addChild(child);
    parent->setOpacity(128);
    child->setOpacity(128);
    parent->setColor(engine::Color3B(255, 0, 128));
    child->setColor(engine::Color3B(255, 255, 255));
    // Opacities multiply: 128 * 128 / 255 is about 64.25, which gives 64. Colours do the same per
    // channel, so a white child shows the parent's colour.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), engine::Color3B(255, 0, 128));
    // Both cascades are on unless switched off. Switching them off at the parent changes the
    // child's displayed values straight away, back to its own.
    parent->setCascadeOpacityEnabled(false);
    parent->setCascadeColorEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getDisplayedColor(), engine::Color3B(255, 255, 255));
}

TEST_F(NodeTree, LayerColorFillsItsRectangleWithItsDisplayedColour) {
    Node* parent = Node::create();
    parent->setOpacity(51); // a fifth
    parent->setPosition(10, 20);
    engine::LayerColor* shade = engine::LayerColor::create(engine::Color4B(0, 0, 0, 200), 300, 100);
    parent->addChild(shade);
    RecordingRenderer renderer;
    parent->visit(renderer, engine::AffineTransform::identity());
    ASSERT_EQ(renderer.fills.size(), 1u);
    EXPECT_EQ(renderer.fills[0].rect, engine::Rect(0, 0, 300, 100));
    // The alpha is 200 * 51 / 255 = 40. The rectangle stays in the layer's own coordinates, and
    // the parent's position shows only in the transform.
    EXPECT_EQ(renderer.fills[0].color, engine::Color4B(0, 0, 0, 40));
    EXPECT_TRUE(
        renderer.fills[0].transform.apply(engine::Vec2(0, 0)).fuzzyEquals(engine::Vec2(10, 20), 1e-5f));
    // Without a size given, the layer takes that of the design.
    EXPECT_EQ(engine::LayerColor::create(engine::Color4B(1, 2, 3, 4))->getContentSize(),
              engine::Size(640, 1136));
}

} // namespace
