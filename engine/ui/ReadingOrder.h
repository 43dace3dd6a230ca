#pragma once

#include "engine/base/Rect.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace engine::ui {

// Things placed on screen in the order a person reads them: rows from the
// top, a thing whose centre lies within the height of a row's first thing
// joining that row, each row from the left. The boxes are world boxes (y up).
template <class Thing>
std::vector<Thing> inReadingOrder(std::vector<std::pair<Thing, Rect>> placed) {
    using Placed = std::pair<Thing, Rect>;
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& l, const Placed& r) {
        return l.second.getMidY() > r.second.getMidY();
    });
    std::vector<Thing> ordered;
    ordered.reserve(placed.size());
    for (size_t rowStart = 0; rowStart < placed.size();) {
        const Rect& first = placed[rowStart].second;
        size_t rowEnd = rowStart + 1;
        while (rowEnd < placed.size() && placed[rowEnd].second.getMidY() >= first.getMinY()) ++rowEnd;
        std::stable_sort(
            placed.begin() + static_cast<std::ptrdiff_t>(rowStart),
            placed.begin() + static_cast<std::ptrdiff_t>(rowEnd),
            [](const Placed& l, const Placed& r) { return l.second.getMinX() < r.second.getMinX(); });
        for (size_t i = rowStart; i < rowEnd; ++i) ordered.push_back(std::move(placed[i].first));
        rowStart = rowEnd;
    }
    return ordered;
}

} // namespace engine::ui
