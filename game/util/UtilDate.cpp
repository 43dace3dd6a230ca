#include "game/util/UtilDate.h"

#include "engine/base/Log.h"
#include "game/util/UtilString.h"

#include <array>
#include <cstdarg>
#include <sys/time.h>
#include <tuple>

namespace {

constexpr const char* kTag = "UtilDate";

constexpr std::array<const char*, 12> kMonths{"January",   "February", "March",    "April",
                                              "May",       "June",     "July",     "August",
                                              "September", "October",  "November", "December"};
constexpr std::array<const char*, 12> kMonthsShort{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr int kMaxDateFields = 4;

std::tm localTime(time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    return local;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Accepts "%%" and integer conversions with flags and a width of at most two
// digits; counts the conversions. Anything else is refused.
bool isDateFormat(const char* pattern) {
    int conversions = 0;
    for (const char* at = pattern; *at; ++at) {
        if (*at != '%') {
            continue;
        }
        ++at;
        if (*at == '%') {
            continue;
        }
        while (*at == '-' || *at == '0' || *at == '+' || *at == ' ') {
            ++at;
        }
        for (int width = 0; isDigit(*at); ++width, ++at) {
            if (width == 2) {
                return false;
            }
        }
        if (*at != 'd' && *at != 'i') {
            return false;
        }
        ++conversions;
    }
    return conversions <= kMaxDateFields;
}

// The pattern is the caller's, not a literal, so the compiler cannot check
// it against the fields. It is safe because getString has passed it through
// isDateFormat first: integer conversions only, at most four, and four ints
// follow it here, so printf never reads an argument it was not given. The
// warning for a format that is not a literal is off for this function alone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
std::string fillDateFields(const char* pattern, ...) {
    va_list fields;
    va_start(fields, pattern);
    std::string text = UtilString::formatList(pattern, fields);
    va_end(fields);
    return text;
}
#pragma GCC diagnostic pop

} // namespace

UtilDate::TimeWithMillSecond UtilDate::getCurrentTimeWithSecond() {
    timeval now{};
    gettimeofday(&now, nullptr);
    return TimeWithMillSecond{now.tv_sec, static_cast<int32_t>(static_cast<float>(now.tv_usec) / 1000.0f)};
}

double UtilDate::diffTimeWithSecond(TimeWithMillSecond later, TimeWithMillSecond earlier) {
    const float millis = static_cast<float>(later.millSecond - earlier.millSecond) / 1000.0f;
    return std::difftime(later.second, earlier.second) + static_cast<double>(millis);
}

std::string UtilDate::getString(time_t time, const char* pattern) {
    if (!pattern || !isDateFormat(pattern)) {
        engine::Log::warning(kTag, "refused a date format that is not made of integer fields");
        return {};
    }
    const std::tm local = localTime(time);
    return fillDateFields(pattern, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min);
}

int UtilDate::getDay(time_t time) { return localTime(time).tm_mday; }

std::string UtilDate::getMonthEnglsh(time_t time) {
    return kMonths[static_cast<size_t>(localTime(time).tm_mon)];
}

std::string UtilDate::getMonthEnglshShort(time_t time) {
    return kMonthsShort[static_cast<size_t>(localTime(time).tm_mon)];
}

int UtilDate::getRestTime(time_t start, float duration) {
    const double elapsed = std::difftime(std::time(nullptr), start);
    const int rest = static_cast<int>(static_cast<double>(duration) - elapsed);
    return rest < 0 ? 0 : rest;
}

std::string UtilDate::getRestTimeString(int seconds) {
    if (seconds >= 3600) {
        const int hours = seconds / 3600;
        const int minutes = (seconds - 3600 * hours) / 60;
        return minutes == 0 ? UtilString::format("%d時間", hours)
                            : UtilString::format("%d時間 %d分", hours, minutes);
    }
    if (seconds < 60) {
        return UtilString::format("%d秒", seconds);
    }
    const int minutes = seconds / 60;
    const int rest = seconds - 60 * minutes;
    return rest == 0 ? UtilString::format("%d分", minutes) : UtilString::format("%d分 %d秒", minutes, rest);
}

std::string UtilDate::getRestTimeString(time_t start, float duration) {
    return getRestTimeString(getRestTime(start, duration));
}

std::string UtilDate::getRestTimeStringUseColon(int seconds) {
    if (seconds < 3600) {
        return UtilString::format("%02d:%02d", seconds / 60, seconds % 60);
    }
    return UtilString::format("%02d:%02d", seconds / 3600, seconds % 3600 / 60);
}

float UtilDate::getRestTimePercentage(time_t start, float duration) {
    // A zero duration is over at once (and would divide by zero).
    if (duration <= 0.0f) {
        return 100.0f;
    }
    const double elapsed = std::difftime(std::time(nullptr), start);
    const int rest = static_cast<int>(static_cast<double>(duration) - elapsed);
    const float percent = static_cast<float>(rest) / duration * 100.0f;
    return percent < 100.0f ? 100.0f - percent : 0.0f;
}

bool UtilDate::isChangeDate(time_t time) {
    const std::tm now = localTime(std::time(nullptr));
    const std::tm then = localTime(time);
    // Compared as whole dates: a moment later today, or in the future, is no change.
    return std::tie(now.tm_year, now.tm_mon, now.tm_mday) > std::tie(then.tm_year, then.tm_mon, then.tm_mday);
}
