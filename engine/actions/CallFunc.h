#pragma once

#include "engine/actions/ActionInstant.h"

#include <functional>

namespace engine {

// Calls a function when its time arrives.
class CallFunc : public ActionInstant {
public:
    // Null for an empty function.
    static CallFunc* create(std::function<void()> function);

protected:
    explicit CallFunc(std::function<void()> function) : function_(std::move(function)) {}
    void execute() override;

private:
    std::function<void()> function_;
};

} // namespace engine
