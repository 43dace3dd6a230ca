/*
 * Turns a window's place into a small JSON text and back, and decides whether a stored place still
 * suits the displays at hand. load() hands the file's text to parse(), which refuses the whole
 * state at the first bad field; save() writes what serialize() builds. Parsing checks ranges
 * alone, so a loaded state still has to go through placedOn() before it is used.
 */
#include "engine/app/WindowState.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>

namespace engine {

namespace {

constexpr const char* kTag = "WindowState";

// Writes out only on success and error only on failure. IsInt also refuses 12.0 and numbers beyond
// 32 bits, and both bounds are allowed: with low 100, 100 passes and 99 does not.
bool readInt(const rapidjson::Value& object, const char* name, int low, int high, int& out,
             std::string& error) {
    const auto member = object.FindMember(name);
    if (member == object.MemberEnd() || !member->value.IsInt()) {
        error = std::string("\"") + name + "\" is missing or not a whole number";
        return false;
    }
    const int value = member->value.GetInt();
    if (value < low || value > high) {
        error = std::string("\"") + name + "\" is " + std::to_string(value) + ", outside " +
                std::to_string(low) + " to " + std::to_string(high);
        return false;
    }
    out = value;
    return true;
}

// The length two ranges share: 0 to 100 and 60 to 200 share 40. Ranges apart give a negative
// difference (100 - 150 = -50), which is raised to 0.
float overlap(float min1, float max1, float min2, float max2) {
    return std::max(0.0f, std::min(max1, max2) - std::max(min1, min2));
}

} // namespace

std::optional<WindowState> WindowState::parse(std::string_view text, std::string& error) {
    rapidjson::Document document;
    // The iterative parser does not recurse, so deeply nested text in a damaged file cannot
    // exhaust the stack. The length is passed because a string_view need not end in a null.
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document.HasParseError()) {
        error = std::string("not JSON (") + rapidjson::GetParseError_En(document.GetParseError()) + ")";
        return std::nullopt;
    }
    if (!document.IsObject()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    WindowState state;
    if (!readInt(document, "x", -kMaxOffset, kMaxOffset, state.x, error) ||
        !readInt(document, "y", -kMaxOffset, kMaxOffset, state.y, error) ||
        !readInt(document, "width", kMinSide, kMaxSide, state.width, error) ||
        !readInt(document, "height", kMinSide, kMaxSide, state.height, error)) {
        return std::nullopt;
    }
    const rapidjson::Value& root = document;
    const auto fullScreen = root.FindMember("fullScreen");
    if (fullScreen == root.MemberEnd() || !fullScreen->value.IsBool()) {
        error = "\"fullScreen\" is missing or not true or false";
        return std::nullopt;
    }
    state.fullScreen = fullScreen->value.GetBool();
    return state;
}

// Numbers and a boolean need no escaping, so the text is put together by hand; its keys must stay
// the ones parse() looks for.
std::string WindowState::serialize() const {
    return "{\"x\": " + std::to_string(x) + ", \"y\": " + std::to_string(y) +
           ", \"width\": " + std::to_string(width) + ", \"height\": " + std::to_string(height) +
           ", \"fullScreen\": " + (fullScreen ? "true" : "false") + "}\n";
}

std::optional<WindowState> WindowState::load(const std::string& path) {
    const FileUtils& files = FileUtils::getInstance();
    if (!files.isFileExist(path)) return std::nullopt;
    std::string error;
    std::optional<WindowState> state = parse(files.getStringFromFile(path), error);
    if (!state) Log::warning(kTag, path + " is damaged (" + error + "); the window opens as on a first run");
    return state;
}

bool WindowState::save(const std::string& path) const {
    if (FileUtils::getInstance().writeStringToFile(serialize(), path)) return true;
    Log::error(kTag, "could not write " + path + "; the window's place is not kept");
    return false;
}

WindowState WindowState::placedOn(const std::vector<Rect>& displays, const WindowState& fallback) const {
    const auto reachable = [this](const Rect& display) {
        const float left = static_cast<float>(x), top = static_cast<float>(y);
        const float across =
            overlap(left, left + static_cast<float>(width), display.getMinX(), display.getMaxX());
        const float down =
            overlap(top, top + static_cast<float>(height), display.getMinY(), display.getMaxY());
        const bool fits = static_cast<float>(width) <= display.size.width &&
                          static_cast<float>(height) <= display.size.height;
        // On a display from 0 to 1920, a window 800 wide at x 1856 shows 64 points and passes; at
        // 1857 it shows 63 and does not. Both directions must hold on the same display.
        return fits && across >= std::min(kReachable, static_cast<float>(width)) &&
               down >= std::min(kReachable, static_cast<float>(height));
    };
    // With an empty list of displays nothing is reachable, and the fallback is taken.
    if (std::any_of(displays.begin(), displays.end(), reachable)) return *this;
    WindowState placed = fallback;
    placed.fullScreen = fullScreen;
    return placed;
}

} // namespace engine
