/*
 * Splits a flat list of places into rows once, on construction, then works out where a smaller
 * number of thumbnails goes. The arranging and the rise clamp the count alike and use the same
 * vertical shift, so the rise matches the places given with centred rows.
 */
#include "game/scenes/ThumbnailGrid.h"

#include <algorithm>
#include <cmath>

namespace {

// Places this close in height stand in one row.
constexpr float kSameRow = 0.5f;

} // namespace

ThumbnailGrid::ThumbnailGrid(const std::vector<engine::Vec2>& places)
    : capacity_(static_cast<int>(places.size())) {
    size_t first = 0;
    while (first < places.size()) {
        // Heights are compared with the row's first place, so small differences can't add up along
        // a row.
        size_t last = first;
        while (last + 1 < places.size() && std::fabs(places[last + 1].y - places[first].y) < kSameRow) ++last;
        Row row;
        row.y = places[first].y;
        row.middleX = (places[first].x + places[last].x) / 2;
        row.size = static_cast<int>(last - first + 1);
        // Even spacing is assumed: x of 100, 200 and 300 gives pitch 100. A single place would
        // divide by zero.
        row.pitch = row.size > 1 ? (places[last].x - places[first].x) / static_cast<float>(row.size - 1) : 0;
        rows_.push_back(row);
        first = last + 1;
    }
}

int ThumbnailGrid::rowsFor(int count) const {
    int rows = 0;
    for (const Row& row : rows_) {
        if (count <= 0) break;
        count -= row.size;
        ++rows;
    }
    return rows;
}

// Moves the first rows' block so that its middle is the full grid's.
float ThumbnailGrid::centringShift(int rows) const {
    // An empty grid also ends here, before front() and back() are touched.
    if (rows <= 0) return 0;
    const float full = (rows_.front().y + rows_.back().y) / 2;
    // Rows at 300, 200 and 100 with two used: 200 - 250 moves the block down by 50.
    const float used = (rows_.front().y + rows_[static_cast<size_t>(rows - 1)].y) / 2;
    return full - used;
}

std::vector<engine::Vec2> ThumbnailGrid::arrange(int count, bool centreRows) const {
    count = std::clamp(count, 0, capacity_);
    const float shift = centreRows ? centringShift(rowsFor(count)) : 0;
    std::vector<engine::Vec2> places;
    for (const Row& row : rows_) {
        const int shown = std::min(row.size, count - static_cast<int>(places.size()));
        if (shown <= 0) break;
        for (int k = 0; k < shown; ++k) {
            // Two shown in a row with middle 200 and pitch 100 land at 150 and 250.
            const float offset = (static_cast<float>(k) - static_cast<float>(shown - 1) / 2) * row.pitch;
            places.emplace_back(row.middleX + offset, row.y + shift);
        }
    }
    return places;
}

float ThumbnailGrid::rise(int count) const {
    const int rows = rowsFor(std::clamp(count, 0, capacity_));
    if (rows == 0) return 0;
    return rows_[static_cast<size_t>(rows - 1)].y + centringShift(rows) - rows_.back().y;
}
