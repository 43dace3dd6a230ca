#include "engine/actions/CallFunc.h"

#include "engine/base/Autoreleased.h"
#include "engine/base/Log.h"

#include <new>

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    if (!function) {
        Log::error("CallFunc", "create: empty function");
        return nullptr;
    }
    return autoreleased(new (std::nothrow) CallFunc(std::move(function)));
}

void CallFunc::execute() {
    // The call may stop this action and drop the last other reference to it.
    const RefPtr<CallFunc> keepAlive(this);
    const std::function<void()> function = function_;
    function();
}

} // namespace engine
