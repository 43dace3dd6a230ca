#pragma once

#include "engine/ui/Widget.h"

#include <functional>
#include <string>

namespace engine {

class Ref;

namespace ui {

// What a node built from a layout file offers the layout loader: the handler
// for a callback name written in the file. The loader asks the nearest
// enclosing custom-class node once per widget while it loads; an empty
// callable means "no handler" and nothing is attached. By default every
// lookup yields nothing.
class WidgetCallbackHandler {
public:
    using ClickCallback = Widget::ClickCallback;
    using TouchCallback = Widget::TouchCallback;
    using EventCallback = std::function<void(Ref* sender, int eventType)>;

    virtual ~WidgetCallbackHandler() = default;

    virtual ClickCallback onLocateClickCallback(const std::string& callbackName) {
        (void)callbackName;
        return {};
    }
    virtual TouchCallback onLocateTouchCallback(const std::string& callbackName) {
        (void)callbackName;
        return {};
    }
    virtual EventCallback onLocateEventCallback(const std::string& callbackName) {
        (void)callbackName;
        return {};
    }
};

} // namespace ui
} // namespace engine
