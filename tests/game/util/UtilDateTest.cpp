/*
 * Checks time differences, countdown texts and calendar fields. Tests that read the local calendar
 * use the fixture, which fixes the time zone, while the others work on plain durations or compare
 * against the running clock. Where the clock is read twice, the expected values leave room for a
 * second to pass in between.
 */
#include "game/util/UtilDate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

namespace {

class UtilDateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The calendar tests expect UTC values; tzset() makes the C library take up the changed
        // variable.
        setenv("TZ", "UTC", 1);
        tzset();
    }
};

TEST(UtilDateDiff, AddsTheMillisecondsToTheSeconds) {
    const struct {
        UtilDate::TimeWithMillSecond later;
        UtilDate::TimeWithMillSecond earlier;
        double seconds;
    } cases[] = {
        {{10, 100}, {9, 900}, 0.2},
        {{9, 900}, {10, 100}, -0.2},
        {{100, 0}, {40, 0}, 60.0},
        {{1700000000, 999}, {1700000000, 0}, 0.999},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(UtilDate::diffTimeWithSecond(c.later, c.earlier), c.seconds, 1e-6);
    }
}

TEST(UtilDateNow, ReadsTheWallClock) {
    // The fine wall clock: std::time() may read a coarser one that lags it by a tick.
    const auto seconds = [] {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    // Reading the clock before and after brackets the value, so the test holds even when a second
    // turns over between the calls.
    const auto before = seconds();
    const UtilDate::TimeWithMillSecond now = UtilDate::getCurrentTimeWithSecond();
    EXPECT_GE(now.second, before);
    EXPECT_LE(now.second, seconds());
    EXPECT_GE(now.millSecond, 0);
    EXPECT_LE(now.millSecond, 999);
}

// The text names at most two units and leaves out a zero second one: 7325 seconds are 2 hours, 2
// minutes and 5 seconds, and the 5 is dropped. The colon form shows hours and minutes from 3600
// up, minutes and seconds below, so 3660 and 61 both read "01:01".
TEST(UtilDateRestText, NamesHoursMinutesAndSeconds) {
    const struct {
        int seconds;
        const char* text;
        const char* colon;
    } cases[] = {
        {3600, "1時間", "01:00"}, {3660, "1時間 1分", "01:01"}, {7325, "2時間 2分", "02:02"},
        {60, "1分", "01:00"},     {61, "1分 1秒", "01:01"},     {59, "59秒", "00:59"},
        {0, "0秒", "00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UtilDate::getRestTimeString(c.seconds), c.text) << c.seconds;
        EXPECT_EQ(UtilDate::getRestTimeStringUseColon(c.seconds), c.colon) << c.seconds;
    }
}

TEST(UtilDateRest, CountsDownFromTheStart) {
    const time_t now = std::time(nullptr);
    // 30 - 10 leaves 20, or 19 if the clock ticks after now was taken.
    const int rest = UtilDate::getRestTime(now - 10, 30.0f);
    EXPECT_GE(rest, 19);
    EXPECT_LE(rest, 20);
    EXPECT_EQ(UtilDate::getRestTime(now - 100, 30.0f), 0);
    EXPECT_EQ(UtilDate::getRestTimeString(now - 100, 30.0f), "0秒");

    // The percentage grows with the time elapsed. A start still ahead gives 0, and a length of
    // zero counts as fully elapsed.
    EXPECT_NEAR(UtilDate::getRestTimePercentage(now - 50, 100.0f), 50.0f, 1.5f);
    EXPECT_FLOAT_EQ(UtilDate::getRestTimePercentage(now + 500, 100.0f), 0.0f);
    EXPECT_FLOAT_EQ(UtilDate::getRestTimePercentage(now, 0.0f), 100.0f);
}

TEST_F(UtilDateTest, ReadsTheLocalCalendar) {
    const time_t moment = 1709294700; // 2024-03-01 12:05 UTC
    EXPECT_EQ(UtilDate::getDay(moment), 1);
    EXPECT_EQ(UtilDate::getMonthEnglsh(moment), "March");
    EXPECT_EQ(UtilDate::getMonthEnglshShort(moment), "Mar");
    EXPECT_EQ(UtilDate::getMonthEnglsh(0), "January");
    EXPECT_EQ(UtilDate::getMonthEnglshShort(1701388800), "Dec"); // 2023-12-01
    // The values are handed over as month, day, hour and minute; a format may use fewer of them.
    EXPECT_EQ(UtilDate::getString(moment, "%d/%d %02d:%02d"), "3/1 12:05");
    EXPECT_EQ(UtilDate::getString(moment, "100%% %d"), "100% 3");
}

TEST_F(UtilDateTest, RefusesFormatsThatAreNotIntegerFields) {
    // Five fields ask for more than the four values there are, and the other formats want
    // something other than a plain int of modest width. Each must give an empty text.
    for (const char* format : {"%s", "%d %d %d %d %d", "%n", "%100d", "%ld", "%", "%*d"}) {
        EXPECT_EQ(UtilDate::getString(0, format), "") << format;
    }
    EXPECT_EQ(UtilDate::getString(0, nullptr), "");
}

TEST_F(UtilDateTest, TheDateChangesOnlyForAnEarlierDay) {
    const time_t now = std::time(nullptr);
    // Cutting off the remainder of 86400 gives midnight in UTC, which is the local midnight
    // because the fixture sets that zone.
    const time_t startOfToday = now - now % 86400;
    EXPECT_TRUE(UtilDate::isChangeDate(startOfToday - 1));
    EXPECT_TRUE(UtilDate::isChangeDate(now - 400 * 86400));
    EXPECT_FALSE(UtilDate::isChangeDate(startOfToday));
    // A later date lies on another day too, yet must not count as a change.
    EXPECT_FALSE(UtilDate::isChangeDate(now + 40 * 86400));
}

} // namespace
