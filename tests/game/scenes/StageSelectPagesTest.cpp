// The stage select screen with any number of characters: a page arranged
// by its count, and the pages past the layout's thumbnails with their
// arrows, dots and swipes, locks, hearts, open effects and shortcut.
#include "PlayTestSupport.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusScope.h"
#include "game/scenes/PlayScene.h"
#include "game/scenes/StageSelectScene.h"
#include "support/VolumeDocument.h"

#include <cmath>
#include <map>
#include <vector>

namespace {

using engine::Vec2;
using SM = StageManager;

// The layout's page: 4 columns, 3 rows from 850 down by 128, centred on x 320.
constexpr int kPageSize = 12;
constexpr float kMiddleX = 320;
constexpr float kTopRowY = 850;
constexpr float kMiddleRowY = 722;
constexpr float kLowestRowY = 594;
// The angel's height under three rows; fewer rows raise it by half of the room they free below
// them.
constexpr float kLayoutAngelY = 330;

// Gives each test a volume of a chosen size and reads the screen back through node paths, so the
// checks rest on what is visible and not on the screen's own bookkeeping.
class StageSelectPagesTest : public PlayTest {
protected:
    // Puts up a fresh stage select screen for a volume of count characters. Tests open stages and
    // store scores before calling this and find them on the screen afterwards, so they count on
    // reset() leaving stored progress alone.
    StageSelectScene* showVolume(int count, SM::kGameType volume = SM::kDate1) {
        SM::getInstance().reset();
        game_.writeStageFile(volumeDocument(count, volume));
        GameManager::getInstance().setGameType(volume);
        game_.runScene(StageSelectScene::createScene());
        return GameHarness::runningScreen<StageSelectScene>();
    }
    // A node is shown only if it and all its ancestors are visible, so a visible thumbnail under a
    // hidden parent does not count. A missing path skips the loop, and the last line makes it
    // false.
    bool shown(const std::string& path) const {
        for (const engine::Node* node = game_.findNode(path); node; node = node->getParent()) {
            if (!node->isVisible()) return false;
        }
        return game_.findNode(path) != nullptr;
    }
    // The stages whose thumbnails show, in order.
    std::vector<int> shownStages(int count) const {
        std::vector<int> out;
        for (int id = 1; id <= count; ++id) {
            if (shown("thumbnails/" + std::to_string(id))) out.push_back(id);
        }
        return out;
    }
    static std::vector<int> range(int first, int last) {
        std::vector<int> out;
        for (int id = first; id <= last; ++id) out.push_back(id);
        return out;
    }
    // The shown thumbnails' centres by row (their height on screen).
    std::map<float, std::vector<float>> rows(int count) const {
        std::map<float, std::vector<float>> out;
        for (const int id : shownStages(count)) {
            const Vec2 at = GameHarness::worldCenter(game_.findNode("thumbnails/" + std::to_string(id)));
            // Rounding keeps tiny float differences from splitting one row in two. The map sorts
            // by height, so begin() is the lowest row and rbegin() the top one.
            out[std::round(at.y)].push_back(at.x);
        }
        return out;
    }
    // The lock is a tagged child of the thumbnail. A missing thumbnail also reads as not locked,
    // so a false here proves something only for a stage that exists.
    bool locked(int stage) const {
        const engine::Node* thumbnail = game_.findNode("thumbnails/" + std::to_string(stage));
        return thumbnail && thumbnail->getChildByTag(StageSelectScene::kLockTag);
    }
    // Compares texture pointers, so it relies on the cache handing back the texture it already
    // holds for that name. A missing node, or one that is no sprite, gives false.
    bool hasImage(const std::string& path, const std::string& image) const {
        auto* sprite = dynamic_cast<engine::Sprite*>(game_.findNode(path));
        return sprite && sprite->getTexture() &&
               sprite->getTexture() == engine::TextureCache::getInstance().addImage(image);
    }
    // The touch moves through the halfway point before it is released, and the wait lets the page
    // finish turning. The default height is the middle row, inside the grid.
    void swipe(float fromX, float toX, float y = kMiddleRowY) {
        game_.press(Vec2(fromX, y));
        game_.move(Vec2((fromX + toX) / 2, y));
        game_.release(Vec2(toX, y));
        game_.advance(0.4);
    }
    // A failed ASSERT leaves only this helper, so the calling test goes on to its next line; the
    // path in the message tells which tap went wrong.
    void tapAndSettle(const std::string& path, double seconds = 0.4) {
        ASSERT_TRUE(game_.tapNode(path)) << path;
        game_.advance(seconds);
    }
};

TEST_F(StageSelectPagesTest, APageOfAnyCountHasItsRowsAndTheAngelCentred) {
    for (int count = 1; count <= kPageSize; ++count) {
        SCOPED_TRACE(count);
        StageSelectScene* select = showVolume(count);
        EXPECT_EQ(select->getPageCount(), 1);
        EXPECT_EQ(shownStages(count), range(1, count));
        EXPECT_FALSE(shown("btn_prev"));
        EXPECT_FALSE(shown("btn_next"));
        EXPECT_FALSE(shown("pages"));

        const auto byRow = rows(count);
        // Rounds up to whole rows of four: 4 characters make one row, 5 make two and 12 make
        // three.
        ASSERT_EQ(byRow.size(), static_cast<size_t>((count + 3) / 4));
        float lowest = 0, highest = 0;
        // Counts the thumbnails of the rows gone through. It is 0 only at the first row, which
        // then sets both lowest and highest, so their starting zeros never enter the comparison.
        int inRows = 0;
        for (const auto& [y, xs] : byRow) {
            float sum = 0;
            for (const float x : xs) sum += x;
            EXPECT_NEAR(sum / static_cast<float>(xs.size()), kMiddleX, 0.5f) << "row at " << y;
            lowest = inRows == 0 ? y : std::min(lowest, y);
            highest = inRows == 0 ? y : std::max(highest, y);
            inRows += static_cast<int>(xs.size());
        }
        // Rows are filled from the top: only the lowest row may be short.
        EXPECT_EQ(byRow.rbegin()->second.size(), static_cast<size_t>(std::min(count, 4)));
        // One row sits at 722 by itself, so both ends are equal. The angel's expected height
        // follows from the lowest row: for one row 330 + (722 - 594) / 2 = 394, and for three rows
        // 330 as in the layout.
        EXPECT_NEAR((lowest + highest) / 2, kMiddleRowY, 0.5f);
        // The angel keeps the middle of the room the rows leave.
        EXPECT_NEAR(game_.findNode("angel")->getPositionY(), kLayoutAngelY + (lowest - kLowestRowY) / 2,
                    0.5f);
    }
}

TEST_F(StageSelectPagesTest, PagesPastTheLayoutsThumbnailsKeepTheGridAndCentreTheirRows) {
    // 13 leaves a single thumbnail on its last page, 24 fills its second page exactly and must not
    // get an empty third one, and 30 has a middle page where both arrows show.
    const struct {
        int count;
        int pages;
        int onLastPage;
    } cases[] = {{13, 2, 1}, {24, 2, 12}, {30, 3, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        StageSelectScene* select = showVolume(c.count);
        ASSERT_EQ(select->getPageCount(), c.pages);
        // With more than one page the angel stays at the layout's height, even when the last page
        // has a single row.
        EXPECT_FLOAT_EQ(game_.findNode("angel")->getPositionY(), kLayoutAngelY);
        EXPECT_TRUE(shown("pages/dot_" + std::to_string(c.pages)));
        // The dots are numbered from 1, so the one after the last page's number must not exist.
        EXPECT_EQ(game_.findNode("pages/dot_" + std::to_string(c.pages + 1)), nullptr);
        for (int page = 0; page < c.pages; ++page) {
            SCOPED_TRACE(page);
            const int first = page * kPageSize + 1;
            // For 30 characters the last page begins at 2 * 12 + 1 = 25 and ends at 25 + 6 - 1 =
            // 30; a full page ends eleven after its first.
            const int last = page + 1 == c.pages ? first + c.onLastPage - 1 : first + kPageSize - 1;
            EXPECT_EQ(shownStages(c.count), range(first, last));
            EXPECT_EQ(shown("btn_prev"), page > 0);
            EXPECT_EQ(shown("btn_next"), page + 1 < c.pages);
            EXPECT_TRUE(hasImage("pages/dot_" + std::to_string(page + 1),
                                 "Date1/images/stage_select/page_dot_on.png"));
            const auto byRow = rows(c.count);
            ASSERT_FALSE(byRow.empty());
            EXPECT_FLOAT_EQ(byRow.rbegin()->first, kTopRowY) << "every page starts at the top row";
            for (const auto& [y, xs] : byRow) {
                float sum = 0;
                for (const float x : xs) sum += x;
                EXPECT_NEAR(sum / static_cast<float>(xs.size()), kMiddleX, 0.5f) << "row at " << y;
            }
            // There is no arrow to tap on the last page, so the loop turns one time fewer than
            // there are pages.
            if (page + 1 < c.pages) tapAndSettle("btn_next");
        }
    }
}

TEST_F(StageSelectPagesTest, ArrowsAndSwipesTurnThePageAndAnySwipedThumbnailStaysUnchosen) {
    // Both stages lie on the second page. They must be open, since a tap on a locked thumbnail
    // brings up a dialog instead of choosing it.
    SM::getInstance().openStage(SM::kDate1, 13);
    SM::getInstance().openStage(SM::kDate1, 14);
    StageSelectScene* select = showVolume(30);
    const int before = taps();
    tapAndSettle("btn_next");
    EXPECT_EQ(select->getPage(), 1);
    EXPECT_EQ(taps(), before + 1);
    tapAndSettle("thumbnails/13", 0.5);
    EXPECT_EQ(select->getSelectedStageId(), 13);
    EXPECT_EQ(textAt("section/label_name"), "名前13（23歳）");

    // A swipe to the left shows the next page, one to the right the one before.
    swipe(500, 300);
    EXPECT_EQ(select->getPage(), 2);
    EXPECT_EQ(shownStages(30), range(25, 30));
    swipe(500, 300);
    EXPECT_EQ(select->getPage(), 2) << "no page after the last";
    // Goes 300 to the right, so it turns back from the last page to the second.
    swipe(100, 400);
    EXPECT_EQ(select->getPage(), 1);
    // Too steep, or started outside the grid: no page turns.
    game_.press(Vec2(400, 700));
    // The whole drag goes 100 to the left but 140 down, so it is more of a vertical movement than
    // a page turn.
    game_.move(Vec2(380, 620));
    game_.release(Vec2(300, 560));
    game_.advance(0.4);
    // This one is long and level, but its height of 400 is below the lowest row at 594.
    swipe(500, 200, 400);
    EXPECT_EQ(select->getPage(), 1);
    EXPECT_EQ(shownStages(30), range(13, 24));

    // A swipe that starts and ends on an open thumbnail turns the page and chooses nothing.
    const Vec2 fourteen = GameHarness::worldCenter(game_.findNode("thumbnails/14"));
    // The touch covers 100 in all, from 50 right of the centre to 50 left of it, at the
    // thumbnail's own height.
    swipe(fourteen.x + 50, fourteen.x - 50, fourteen.y);
    EXPECT_EQ(select->getPage(), 2);
    // Gives a wrongly chosen character time to show up before the selection is read.
    game_.advance(0.5);
    EXPECT_EQ(select->getSelectedStageId(), 13);
    // Back on its page, a drag on it shorter than a swipe is a tap.
    tapAndSettle("btn_prev");
    EXPECT_EQ(select->getPage(), 1);
    // The end lies kSwipeDistance - 30 to the left of the start, 30 short of a swipe. The centre
    // measured earlier still holds because the page is back in its place.
    swipe(fourteen.x + 20, fourteen.x + 20 - ThumbnailPages::kSwipeDistance + 30, fourteen.y);
    game_.advance(0.5);
    EXPECT_EQ(select->getPage(), 1);
    EXPECT_EQ(select->getSelectedStageId(), 14);
}

// A keyboard player reaches the arrows with the focus ring and turns the page with Enter.
TEST_F(StageSelectPagesTest, TheArrowsTakeEnterLikeAnyButton) {
    StageSelectScene* select = showVolume(30);
    const engine::ui::FocusScope* scope = engine::ui::FocusScope::of(select);
    ASSERT_NE(scope, nullptr);
    // Presses Tab until the named node has the focus. The limit of 40 steps ends the search for a
    // name the ring never reaches, which is the expected result for a hidden thumbnail.
    const auto focusOn = [&](const std::string& name) {
        for (int step = 0; step < 40; ++step) {
            if (scope->getFocused() && scope->getFocused()->getName() == name) return true;
            game_.pressKey(engine::KeyCode::Tab);
        }
        return false;
    };
    ASSERT_TRUE(focusOn("btn_next"));
    game_.pressKey(engine::KeyCode::Enter);
    game_.advance(0.4);
    EXPECT_EQ(select->getPage(), 1);
    // A thumbnail's node is named after its stage, so "1" is the first character's.
    EXPECT_FALSE(focusOn("1")) << "the first page's thumbnails take no key while out of sight";
    ASSERT_TRUE(focusOn("btn_prev"));
    game_.pressKey(engine::KeyCode::Enter);
    game_.advance(0.4);
    EXPECT_EQ(select->getPage(), 0);
}

TEST_F(StageSelectPagesTest, LocksHeartsAndTheOpenEffectWorkOnEveryPage) {
    SM::getInstance().openStage(SM::kDate1, 14);
    // One score on each side of 70, so the two hearts of the same thumbnail must differ: half full
    // for 55, full for 80.
    SM::getInstance().setStageScore(SM::kDate1, 14, SM::kSituationLine, 55);
    SM::getInstance().setStageScore(SM::kDate1, 14, SM::kSituationDate, 80);
    StageSelectScene* select = showVolume(30);
    tapAndSettle("btn_next");
    EXPECT_FALSE(locked(14));
    EXPECT_TRUE(hasImage("thumbnails/14/heart_line", "Date1/images/stage_select/heart_small_on_1.png"));
    EXPECT_TRUE(hasImage("thumbnails/14/heart_date", "Date1/images/stage_select/heart_small_on_2.png"));
    EXPECT_TRUE(locked(15));
    EXPECT_FALSE(shown("thumbnails/15/heart_line"));
    tapAndSettle("thumbnails/15", 0.3);
    EXPECT_NE(textAt("contents/frame/label").find("していない男性と"), std::string::npos);
    // The dialog has to be closed first, as it takes the touches meant for the thumbnails.
    tapAndSettle("contents/btn_left", 0.3);

    // Chosen on the second page, played, and a stage of the third page opened meanwhile.
    tapAndSettle("thumbnails/14", 0.5);
    tapAndSettle("section/btn_line", 0.6);
    ASSERT_NE(GameHarness::runningScreen<PlayScene>(), nullptr);
    // Stage 26 is on the third page, so neither the page left behind nor the one returned to shows
    // its lock.
    SM::getInstance().openStage(SM::kDate1, 26);
    engine::Director::getInstance()->popScene();
    game_.advance(1.0);
    EXPECT_EQ(select->getPage(), 1) << "back on the page of the character played";
    EXPECT_TRUE(locked(26)) << "its page is out of sight";
    tapAndSettle("btn_next", 0.4);
    // The wait for the open effect starts when the page comes into view: the lock is still there
    // after 0.4 seconds and gone after 0.6.
    EXPECT_TRUE(locked(26));
    game_.advance(0.2);
    EXPECT_FALSE(locked(26));
    // The two hearts are children of the thumbnail as well, so only a count above two shows that
    // the effect was added.
    EXPECT_GT(game_.findNode("thumbnails/26")->getChildrenCount(), 2u) << "the open effect plays on it";
}

TEST_F(StageSelectPagesTest, ComingBackFromAPlayShowsThePageOfTheCharacterPlayed) {
    SM::getInstance().openStage(SM::kDate1, 27);
    StageSelectScene* select = showVolume(30);
    tapAndSettle("btn_next");
    tapAndSettle("btn_next");
    tapAndSettle("thumbnails/27", 0.5);
    // The player looks at the first page again, then plays the character of the panel.
    tapAndSettle("btn_prev");
    tapAndSettle("btn_prev");
    EXPECT_EQ(select->getPage(), 0);
    // The panel still belongs to stage 27 although the first page is in view, so this starts stage
    // 27's play.
    tapAndSettle("section/btn_line", 0.6);
    ASSERT_NE(GameHarness::runningScreen<PlayScene>(), nullptr);
    engine::Director::getInstance()->popScene();
    game_.advance(0.6);
    // Stage 27 is on the page of 25 to 30, index 2, and not on the page that was in view when the
    // play began.
    EXPECT_EQ(select->getPage(), 2);
    EXPECT_EQ(shownStages(30), range(25, 30));
    EXPECT_TRUE(shown("btn_prev"));
    EXPECT_FALSE(shown("btn_next"));
    EXPECT_TRUE(hasImage("pages/dot_3", "Date1/images/stage_select/page_dot_on.png"));
    EXPECT_TRUE(hasImage("pages/dot_1", "Date1/images/stage_select/page_dot_off.png"));
}

TEST_F(StageSelectPagesTest, TheHiddenShortcutsReachStagesOnEveryPage) {
    StageSelectScene* select = showVolume(30);
    const Vec2 frame = GameHarness::worldCenter(game_.findNode("frame_heart"));
    // The tap that reaches the threshold scores stage 1's chat; every two taps after it, the next stage.
    const int toStage13 = HiddenShortcuts::kTaps + 2 * 12;
    // Taps in a row with no time between them, as the count alone decides what is scored.
    for (int i = 0; i < toStage13; ++i) game_.tap(frame);
    EXPECT_TRUE(SM::getInstance().isOpenStage(SM::kDate1, 13));
    EXPECT_EQ(SM::getInstance().getStageScore(SM::kDate1, 13, SM::kSituationLine), 100);
    // The threshold tap scores one situation and the 24 after it one each, 25 in all; 30
    // characters with two situations make 60.
    EXPECT_EQ(textAt("frame_heart/label_heart"), "25/60");
    game_.advance(1.0);
    EXPECT_TRUE(locked(13)) << "its page is out of sight";
    tapAndSettle("btn_next", 0.6);
    EXPECT_FALSE(locked(13));
    EXPECT_TRUE(hasImage("thumbnails/13/heart_line", "Date1/images/stage_select/heart_small_on_2.png"));

    tapAndSettle("btn_prev");
    const Vec2 angel = GameHarness::worldCenter(game_.findNode("angel/body"));
    // The taps on the heart frame do not count here: the angel needs its full number of taps.
    for (int i = 0; i < HiddenShortcuts::kTaps; ++i) game_.tap(angel);
    EXPECT_TRUE(SM::getInstance().isOpenStage(SM::kDate1, 30));
    swipe(500, 300);
    swipe(500, 300);
    EXPECT_EQ(select->getPage(), 2);
    game_.advance(0.3);
    EXPECT_FALSE(locked(30));
    // The angel's shortcut gives a score below 70, so the heart is half full and not full.
    EXPECT_TRUE(hasImage("thumbnails/30/heart_date", "Date1/images/stage_select/heart_small_on_1.png"));
}

} // namespace
