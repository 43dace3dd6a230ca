/*
 * Checks the lifetime of overlays whose own callbacks take them out of the scene. Each overlay is
 * created as a Watched subclass whose destructor sets a flag; the callback removes the layer and
 * notes whether the flag is still clear, and once time has moved on the test expects it to be set.
 * The two flags serve one overlay after another, so they are cleared between them.
 */
#include "LayerTest.h"
#include "engine/base/Autoreleased.h"
#include "game/layers/DialogLayer.h"
#include "game/layers/ProfileLayer.h"
#include "game/layers/ReviewLayer.h"
#include "game/layers/StartLayer.h"

#include <new>

namespace {

// An overlay that tells when it is destroyed.
template <class Layer>
class Watched : public Layer {
public:
    // The flag is kept by reference and written in the destructor, so it must outlive the layer.
    explicit Watched(bool& gone) : gone_(gone) {}
    ~Watched() override { gone_ = true; }
    using Layer::init;

private:
    bool& gone_;
};

template <class Layer, class... Args>
Layer* watched(bool& gone, const Args&... args) {
    // The lambda calls init from outside the class, which works because Watched brings the layer's
    // init into its public part.
    return engine::autoreleased(new (std::nothrow) Watched<Layer>(gone),
                                [&](Watched<Layer>& layer) { return layer.init(args...); });
}

// Each overlay's callback may remove it (or replace the whole scene): the
// overlay must outlive the callback, and go once it has returned.
TEST_F(LayerTest, CallbacksThatRemoveTheirOverlayFindItAliveAndItGoesAfterwards) {
    bool gone = false;
    bool aliveInside = false;
    const auto removeFromWithin = [&](engine::Node* layer) {
        layer->removeFromParent();
        // Read after the removal: had removeFromParent destroyed the layer on the spot, gone would
        // already be true and aliveInside would stay false.
        aliveInside = !gone;
    };
    const auto expectRemoved = [&](const char* callback) {
        EXPECT_TRUE(aliveInside) << callback;
        EXPECT_TRUE(gone) << callback;
        // The one child left is the button beneath, so the overlay is out of the scene as well as
        // destroyed.
        EXPECT_EQ(scene_->getChildrenCount(), 1u) << callback;
        gone = aliveInside = false;
    };

    auto* dialog =
        put(watched<DialogLayer>(gone, std::string("?"), DialogLayer::kBtnTypeOk, DialogLayer::kBtnTypeNone));

    ASSERT_NE(dialog, nullptr);
    dialog->setOnSelect([&](DialogLayer* shown, int) { removeFromWithin(shown); });
    game_.advance(0.2); // popped up
    ASSERT_TRUE(game_.tapNode("contents/btn_left"));
    expectRemoved("the dialog's choice");

    auto* review = put(watched<ReviewLayer>(gone));

    ASSERT_NE(review, nullptr);
    review->setOnSelect([&](ReviewLayer* shown, int) { removeFromWithin(shown); });
    game_.advance(0.2);
    ASSERT_TRUE(game_.tapNode("contents/btn_no"));
    expectRemoved("the review request's choice");

    auto* closing =
        put(watched<DialogLayer>(gone, std::string("?"), DialogLayer::kBtnTypeOk, DialogLayer::kBtnTypeNone));

    ASSERT_NE(closing, nullptr);
    // Here the removal sits one callback deeper: the choice only starts the close, and the layer
    // is removed from the callback that hide runs when the close is done.
    closing->setOnSelect(
        [&](DialogLayer* shown, int) { shown->hide([&, shown] { removeFromWithin(shown); }); });
    game_.advance(0.2);
    ASSERT_TRUE(game_.tapNode("contents/btn_left"));
    game_.advance(0.25);
    expectRemoved("the dialog's close");

    auto* card =
        put(watched<ProfileLayer>(gone, std::string("Common/images/chara/7/chara.png"), std::string("N"), 19,
                                  std::string("J"), std::string("P"), std::string("紹介")));

    ASSERT_NE(card, nullptr);
    card->setDidHide([&, card] { removeFromWithin(card); });
    ASSERT_TRUE(game_.tapNode("btn_ok"));
    game_.advance(0.2);
    expectRemoved("the profile card's close");

    auto* start = put(watched<StartLayer>(gone, std::string("N"), 19, std::string("J"), std::string("P"),
                                          StageManager::kSituationLine));

    ASSERT_NE(start, nullptr);
    start->setDidHide([&, start] { removeFromWithin(start); });
    // A touch ends the start card early; the 1.1 seconds after it cover the one second the card
    // takes to go.
    game_.tap({320, 568});
    game_.advance(1.1);
    expectRemoved("the start card's close");
    EXPECT_EQ(belowClicks_, 0);
}

} // namespace
