#include "engine/app/WindowState.h"

#include <gtest/gtest.h>

#include <vector>

using engine::Rect;
using engine::WindowState;

// A stored window is used again only where the player can reach it: on a
// display that could hold all of it, and by at least kReachable points each
// way on that display; else the first run's place, full screen as stored.
TEST(WindowState, IsPlacedAgainOnlyWhereItFitsAndCanBeReached) {
    const std::vector<Rect> displays = {Rect(0, 0, 1920, 1080), Rect(1920, 0, 1280, 1024)};
    const WindowState fallback{100, 100, 400, 700, false};
    const int reach = static_cast<int>(WindowState::kReachable);
    const struct {
        const char* name;
        WindowState stored;
        bool kept;
    } cases[] = {
        {"wholly on the first display", {40, 30, 300, 500, false}, true},
        {"on the second display", {2000, 100, 300, 500, true}, true},
        {"across both displays", {1800, 100, 300, 500, false}, true},
        {"just reachable at the right edge", {1920 + 1280 - reach, 100, 300, 500, false}, true},
        {"a point short at the right edge", {1920 + 1280 - reach + 1, 100, 300, 500, false}, false},
        {"just reachable at the bottom edge", {40, 1080 - reach, 300, 500, false}, true},
        {"above every display", {40, -500 + reach - 1, 300, 500, false}, false},
        {"taller than any display", {40, 0, 300, 1100, false}, false},
        {"on a display that is gone", {9000, 30, 300, 500, true}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowState placed = c.stored.placedOn(displays, fallback);
        if (c.kept) {
            EXPECT_EQ(placed, c.stored);
            continue;
        }
        WindowState expected = fallback;
        expected.fullScreen = c.stored.fullScreen;
        EXPECT_EQ(placed, expected);
    }
    EXPECT_EQ(WindowState({40, 30, 300, 500, true}).placedOn({}, fallback),
              (WindowState{100, 100, 400, 700, true}))
        << "without a display, the first run's place";
}
