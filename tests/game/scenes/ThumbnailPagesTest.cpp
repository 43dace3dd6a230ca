/*
 * Checks the arithmetic that splits stages into pages, and the answers given before any page size
 * has been set.
 */
#include "game/scenes/ThumbnailPages.h"

#include <gtest/gtest.h>

namespace {

TEST(ThumbnailPages, CountsPagesAndFindsEachStagesPage) {
    // Stage ids start at 1 and pages at 0: with 12 a page, stage 12 ends page 0 and 13 begins page
    // 1. Ids outside the range go to the nearest page, and zero or negative counts still give one
    // page.
    const struct {
        int pageSize;
        int stageCount;
        int pages;
        int stageId;
        int page;
    } cases[] = {
        {12, 0, 1, 1, 0},   {12, 5, 1, 5, 0},   {12, 12, 1, 12, 0}, {12, 13, 2, 13, 1}, {12, 25, 3, 24, 1},
        {12, 25, 3, 25, 2}, {12, 25, 3, 99, 2}, {12, 25, 3, 0, 0},  {12, -4, 1, 1, 0},  {5, 11, 3, 6, 1},
    };
    for (const auto& each : cases) {
        ThumbnailPages pages;
        pages.arrange(each.pageSize, each.stageCount);
        EXPECT_EQ(pages.count(), each.pages) << each.pageSize << " a page, " << each.stageCount << " stages";
        EXPECT_EQ(pages.pageOf(each.stageId), each.page) << "stage " << each.stageId;
    }
}

TEST(ThumbnailPages, WithoutAGridNothingIsShownAndEveryStageIsOnTheFirstPage) {
    ThumbnailPages pages;
    EXPECT_FALSE(pages.isArranged());
    pages.show(2, true);
    EXPECT_EQ(pages.page(), 0);
    EXPECT_EQ(pages.pageOf(7), 0);
}

} // namespace
