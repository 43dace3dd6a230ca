/*
 * Checks how a fixed list of places is handed out to fewer or more items than it holds, and how
 * far a vertically centred block is lifted. The seven places form rows of three, three and one, so
 * short rows, centring and overflow are each reached from the same grid. An empty grid must answer
 * without places and without a rise.
 */
#include "game/scenes/ThumbnailGrid.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Vec2;

// Three rows from the top: three places, three places, and one off-centre.
const std::vector<Vec2> kPlaces = {{100, 900}, {200, 900}, {300, 900}, {100, 800},
                                   {200, 800}, {300, 800}, {500, 700}};

TEST(ThumbnailGrid, RowsFillInOrderAndCentreOnTheirFullRow) {
    const ThumbnailGrid grid(kPlaces);
    EXPECT_EQ(grid.capacity(), 7);
    struct Case {
        int count;
        bool centreRows;
        std::vector<Vec2> places;
    };
    // With five items, rows 900 and 800 are used; their middle, 850, moves to the grid's middle,
    // 800, so both drop by 50. The last two items centre on x 200. Nine items get only the seven
    // places.
    const Case cases[] = {
        {0, true, {}},
        {1, false, {{200, 900}}},
        {1, true, {{200, 800}}},
        {2, true, {{150, 800}, {250, 800}}},
        {4, false, {{100, 900}, {200, 900}, {300, 900}, {200, 800}}},
        {5, true, {{100, 850}, {200, 850}, {300, 850}, {150, 750}, {250, 750}}},
        {7, true, kPlaces},
        {9, true, kPlaces},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << (c.centreRows ? " centred" : " from the top"));
        const std::vector<Vec2> places = grid.arrange(c.count, c.centreRows);
        ASSERT_EQ(places.size(), c.places.size());
        for (size_t k = 0; k < places.size(); ++k) {
            EXPECT_FLOAT_EQ(places[k].x, c.places[k].x) << k;
            EXPECT_FLOAT_EQ(places[k].y, c.places[k].y) << k;
        }
    }
}

TEST(ThumbnailGrid, TheRiseIsHowFarTheCentredLowestRowSitsAboveTheFullGridsLowest) {
    const ThumbnailGrid grid(kPlaces);
    EXPECT_FLOAT_EQ(grid.rise(0), 0);
    EXPECT_FLOAT_EQ(grid.rise(2), 100);
    EXPECT_FLOAT_EQ(grid.rise(4), 50);
    EXPECT_FLOAT_EQ(grid.rise(7), 0);
    EXPECT_FLOAT_EQ(ThumbnailGrid({}).rise(3), 0);
    EXPECT_TRUE(ThumbnailGrid({}).arrange(3, true).empty());
}

} // namespace
