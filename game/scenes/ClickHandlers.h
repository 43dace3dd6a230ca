#pragma once

#include "engine/ui/WidgetCallbackHandler.h"

#include <initializer_list>
#include <string>
#include <utility>

// A screen's click-handler lookup: the callback name compared exactly and
// case-sensitively with each name of the screen's table, in order; the match
// gives a callable bound to the screen and its handler, no match an empty one.
template <class Screen>
engine::ui::WidgetCallbackHandler::ClickCallback
findClickHandler(Screen* screen, const std::string& callbackName,
                 std::initializer_list<std::pair<const char*, void (Screen::*)()>> handlers) {
    for (const auto& entry : handlers) {
        if (callbackName != entry.first) continue;
        const auto handler = entry.second;
        return [screen, handler](engine::Ref*) { (screen->*handler)(); };
    }
    return {};
}
