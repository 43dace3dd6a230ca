#pragma once

#include "engine/base/Vec2.h"

#include <vector>

// The grid a layout's thumbnails form (their places, in order, row by row
// from the top) and where a page holding fewer of them shows them: the rows
// filled in order, each row centred where the full row's middle is, and,
// when asked, the block of rows centred on the full grid's middle height.
class ThumbnailGrid {
public:
    explicit ThumbnailGrid(const std::vector<engine::Vec2>& places);

    int capacity() const { return capacity_; }
    // The places of a page's count thumbnails (at most the capacity).
    std::vector<engine::Vec2> arrange(int count, bool centreRows) const;
    // How far the lowest row of count thumbnails, arranged with centred
    // rows, lies above the full grid's lowest row.
    float rise(int count) const;

private:
    struct Row {
        float y = 0;
        float middleX = 0;
        float pitch = 0; // between neighbours
        int size = 0;
    };
    int rowsFor(int count) const;
    float centringShift(int rows) const;

    std::vector<Row> rows_;
    int capacity_ = 0;
};
