#pragma once

#include <cstdint>
#include <ctime>
#include <string>

// Clock readings, time differences and remaining-time texts. Local-time
// functions follow the process's time zone.
class UtilDate {
public:
    // A wall-clock moment.
    struct TimeWithMillSecond {
        time_t second = 0;
        int32_t millSecond = 0; // 0 to 999
    };

    static TimeWithMillSecond getCurrentTimeWithSecond();
    // Seconds from earlier to later; negative when later is before earlier.
    static double diffTimeWithSecond(TimeWithMillSecond later, TimeWithMillSecond earlier);

    // format filled with the local month (1 to 12), day, hour and minute, in
    // that order. format may hold at most four integer conversions ("%d",
    // "%02d", ...) and "%%"; any other shape gives "" and a log line.
    static std::string getString(time_t time, const char* format);
    static int getDay(time_t time);
    static std::string getMonthEnglsh(time_t time);
    static std::string getMonthEnglshShort(time_t time);

    // duration minus the whole seconds elapsed since start; 0 when negative.
    static int getRestTime(time_t start, float duration);
    // "1時間 5分", "3分", "2分 10秒", "59秒".
    static std::string getRestTimeString(int seconds);
    static std::string getRestTimeString(time_t start, float duration);
    // "MM:SS" below an hour, "HH:MM" from an hour on.
    static std::string getRestTimeStringUseColon(int seconds);
    // The share of duration that has passed, in percent (over 100 once
    // overdue, 0 while start lies ahead); 100 for a duration of 0 or less.
    static float getRestTimePercentage(time_t start, float duration);
    // Whether today's local date is later than that of time.
    static bool isChangeDate(time_t time);
};
