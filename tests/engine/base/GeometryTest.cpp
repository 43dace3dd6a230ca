/*
 * Checks rectangles, affine maps, node bounding boxes, conversions between node and world space,
 * and the seeded random source. Expected values are worked out by hand and rest on two
 * conventions: y points up and positive rotation turns clockwise. The bounding box cases are rows
 * of a table run through one parameterized test. Tests that create nodes set up a HeadlessHarness
 * first, and comparisons of computed floats allow a small tolerance.
 */
#include "engine/base/AffineTransform.h"
#include "engine/base/Random.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "support/HeadlessHarness.h"

#include <gtest/gtest.h>

namespace {

using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;

// Compares the lower left corner and the size, which together fix the rectangle. The tolerance is
// absolute, to absorb the rounding that rotation through sine and cosine brings.
void expectRectNear(const Rect& actual, const Rect& expected) {
    constexpr float kTolerance = 1e-3f;
    EXPECT_NEAR(actual.getMinX(), expected.getMinX(), kTolerance);
    EXPECT_NEAR(actual.getMinY(), expected.getMinY(), kTolerance);
    EXPECT_NEAR(actual.size.width, expected.size.width, kTolerance);
    EXPECT_NEAR(actual.size.height, expected.size.height, kTolerance);
}

TEST(Rect, EdgesCountForContainmentButNotForIntersection) {
    // The edges lie at x 10 and 110 and at y 20 and 70. Both corner points count as inside, and
    // 0.01 past the right edge does not.
    const Rect rect(10, 20, 100, 50);
    EXPECT_EQ(rect.getMidX(), 60.0f);
    EXPECT_EQ(rect.getMaxY(), 70.0f);
    EXPECT_TRUE(rect.containsPoint(Vec2(10, 20)));
    EXPECT_TRUE(rect.containsPoint(Vec2(110, 70)));
    EXPECT_FALSE(rect.containsPoint(Vec2(110.01f, 70)));
    // Overlaps the corner by one unit each way, x 109 to 110 and y 69 to 70, which is enough to
    // intersect.
    EXPECT_TRUE(rect.intersectsRect(Rect(109, 69, 5, 5)));
    EXPECT_FALSE(rect.intersectsRect(Rect(110, 20, 5, 5))); // shares the right edge only
    EXPECT_FALSE(rect.intersectsRect(Rect(0, 0, 5, 5)));
}

TEST(AffineTransform, ConcatInvertAndApplyAgree) {
    const auto rotate = engine::AffineTransform::rotation(90.0f);
    // Clockwise with y up: the x axis turns to point down.
    EXPECT_TRUE(rotate.apply(Vec2(1, 0)).fuzzyEquals(Vec2(0, -1), 1e-6f));
    // concat applies its first argument first: (1, 1) moves to (6, 1) and scales to (12, 3). The
    // other order would give (7, 3).
    const auto moveThenScale = engine::AffineTransform::concat(engine::AffineTransform::translation(5, 0),
                                                               engine::AffineTransform::scaling(2, 3));
    EXPECT_TRUE(moveThenScale.apply(Vec2(1, 1)).fuzzyEquals(Vec2(12, 3), 1e-6f));
    // The operator reads the other way round from concat: its right operand is applied first.
    const auto composed = moveThenScale * rotate; // rotate first
    const Vec2 point(7, -4);
    EXPECT_TRUE(composed.invert().apply(composed.apply(point)).fuzzyEquals(point, 1e-4f));
    // A collapsed map cannot be undone: nothing maps back into any rectangle.
    const Vec2 back = engine::AffineTransform::scaling(0, 1).invert().apply(Vec2(0, 0));
    // The origin lies well inside this rectangle, so an inverse that quietly fell back to the
    // identity or to zeros would be caught here.
    EXPECT_FALSE(Rect(-10, -10, 20, 20).containsPoint(back));
    // Rotating a rectangle by 90 degrees swaps its extents in the bounding box.
    expectRectNear(rotate.apply(Rect(0, 0, 4, 2)), Rect(0, -4, 2, 4));
}

// One row of the table; the name becomes the suffix of the generated test's name, so it must be
// unique and made of letters, digits or underscores.
struct BoxCase {
    const char* name;
    Vec2 anchor;
    bool ignoreAnchor;
    float scaleX, scaleY, rotation;
    Rect expected; // in parent space, for a 100 x 50 node at (200, 300)
};

class BoundingBox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(BoundingBox, FollowsAnchorScaleAndRotation) {
    HeadlessHarness harness;
    const BoxCase& c = GetParam();
    Node* node = Node::create();
    node->setContentSize(Size(100, 50));
    node->setPosition(200, 300);
    node->setAnchorPoint(c.anchor);
    node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
    node->setScale(c.scaleX, c.scaleY);
    node->setRotation(c.rotation);
    expectRectNear(node->getBoundingBox(), c.expected);
}

// The anchor point is the fixed point of scaling and rotation. ScaledAboutCentre: 200 x 25 around
// (200, 300) starts at (200 - 100, 300 - 12.5) = (100, 287.5). In IgnoredAnchorStillCentresScale
// the unscaled corner sits at (200, 300), so the centre is (250, 325), and doubling to 200 x 100
// around it puts the corner at (150, 275).
INSTANTIATE_TEST_SUITE_P(
    Cases, BoundingBox,
    ::testing::Values(
        BoxCase{"BottomLeftAnchor", {0, 0}, false, 1, 1, 0, {200, 300, 100, 50}},
        BoxCase{"CentredAnchor", {0.5f, 0.5f}, false, 1, 1, 0, {150, 275, 100, 50}},
        BoxCase{"ScaledAboutCentre", {0.5f, 0.5f}, false, 2, 0.5f, 0, {100, 287.5f, 200, 25}},
        BoxCase{"RotatedAboutCentre", {0.5f, 0.5f}, false, 1, 1, 90, {175, 250, 50, 100}},
        // Clockwise about the bottom-left corner: the box hangs below the position.
        BoxCase{"RotatedAboutCorner", {0, 0}, false, 1, 1, 90, {200, 200, 50, 100}},
        BoxCase{"IgnoredAnchorPlacesCorner", {0.5f, 0.5f}, true, 1, 1, 0, {200, 300, 100, 50}},
        BoxCase{"IgnoredAnchorStillCentresScale", {0.5f, 0.5f}, true, 2, 2, 0, {150, 275, 200, 100}}),
    [](const ::testing::TestParamInfo<BoxCase>& row) { return std::string(row.param.name); });

TEST(NodeSpace, NestedConversionsRoundTripThroughEveryLevel) {
    HeadlessHarness harness;
    Node* outer = Node::create();
    outer->setPosition(100, 100);
    outer->setScale(2.0f);
    Node* inner = Node::create();
    inner->setContentSize(Size(10, 10));
    inner->setAnchorPoint(Vec2(0.5f, 0.5f));
    inner->setPosition(20, 0);
    // For the corner check below: local (0, 0) is (-5, -5) from the centre, and half a turn makes
    // that (5, 5). In outer space this is (25, 5), which doubled and moved by 100 gives (150,
    // 110).
    inner->setRotation(180.0f);
    outer->addChild(inner);

    // The inner centre sits at (20, 0) in outer space, which is doubled and moved.
    EXPECT_TRUE(inner->convertToWorldSpace(Vec2(5, 5)).fuzzyEquals(Vec2(140, 100), 1e-4f));
    // Rotated half a turn, its local bottom-left corner is at the top right.
    EXPECT_TRUE(inner->convertToWorldSpace(Vec2(0, 0)).fuzzyEquals(Vec2(150, 110), 1e-4f));
    const Vec2 world(123, 87);
    EXPECT_TRUE(inner->convertToWorldSpace(inner->convertToNodeSpace(world)).fuzzyEquals(world, 1e-3f));
    EXPECT_TRUE(outer->convertToNodeSpace(Vec2(140, 100)).fuzzyEquals(Vec2(20, 0), 1e-4f));
}

TEST(NodeSpace, LayersFillTheDesignAndIgnoreTheirAnchor) {
    HeadlessHarness harness;
    engine::Layer* layer = engine::Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(640, 1136));
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    // If the anchor counted for the position, the box would start at (10 - 320, 20 - 568) = (-310,
    // -548) instead of (10, 20).
    layer->setAnchorPoint(Vec2(0.5f, 0.5f));
    layer->setPosition(10, 20);
    expectRectNear(layer->getBoundingBox(), Rect(10, 20, 640, 1136));
}

TEST(Random, SeedingRepeatsTheDrawsAndBoundsHold) {
    auto& random = engine::Random::getInstance();
    random.seed(42);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) first.push_back(random.nextInt(1, 6));
    random.seed(42);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(random.nextInt(1, 6), first[static_cast<size_t>(i)]);
    bool sawLow = false, sawHigh = false;
    // The draws go on from the seeded sequence, so the outcome repeats from run to run. A thousand
    // draws from three values leave practically no chance of missing an end.
    for (int i = 0; i < 1000; ++i) {
        const int value = random.nextInt(3, 1); // reversed bounds are swapped
        ASSERT_GE(value, 1);
        ASSERT_LE(value, 3);
        sawLow |= value == 1;
        sawHigh |= value == 3;
        const float unit = random.nextFloat01();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LT(unit, 1.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh); // both ends are reachable
}

} // namespace
