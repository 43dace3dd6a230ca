#include "engine/actions/CallFunc.h"

#include "engine/platform/Log.h"

#include <new>

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    if (!function) {
        Log::error("CallFunc", "create: empty function");
        return nullptr;
    }
    auto* action = new (std::nothrow) CallFunc(std::move(function));
    if (action) action->autorelease();
    return action;
}

void CallFunc::execute() {
    // The call may stop this action and drop the last other reference to it.
    const RefPtr<CallFunc> keepAlive(this);
    const std::function<void()> function = function_;
    function();
}

} // namespace engine
