#pragma once

#include "engine/events/EventListener.h"

#include <functional>

namespace engine {

class EventKeyboard;

// Hears the keys pressed, in the order touches are offered: topmost node
// first. onKeyPressed returning true takes the key; a swallowing listener
// that takes it keeps the listeners below from hearing it.
class EventListenerKeyboard : public EventListener {
public:
    static constexpr const char* kListenerId = "__keyboard";

    static EventListenerKeyboard* create();

    void setSwallowKeys(bool swallow) { swallowKeys_ = swallow; }
    bool isSwallowKeys() const { return swallowKeys_; }

    std::function<bool(EventKeyboard*)> onKeyPressed;

protected:
    EventListenerKeyboard() : EventListener(Type::Keyboard, kListenerId) {}

private:
    bool swallowKeys_ = true;
};

} // namespace engine
