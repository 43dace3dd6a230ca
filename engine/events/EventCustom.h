#pragma once

#include "engine/events/Event.h"

#include <string>

namespace engine {

// A named event with an optional pointer the sender owns.
class EventCustom : public Event {
public:
    explicit EventCustom(std::string name, void* userData = nullptr)
        : Event(Type::Custom), name_(std::move(name)), userData_(userData) {}

    const std::string& getEventName() const { return name_; }
    void* getUserData() const { return userData_; }
    void setUserData(void* userData) { userData_ = userData; }

private:
    std::string name_;
    void* userData_;
};

} // namespace engine
