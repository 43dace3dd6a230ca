/*
 * Fires once per start: done is set first, so a nested advance() returns 0.
 */
#include "engine/actions/ActionInstant.h"

#include <algorithm>

namespace engine {

double ActionInstant::advance(double dt) {
    if (isDone() || !getTarget()) return 0.0;
    setDone(true);
    execute();
    return std::max(0.0, dt);
}

} // namespace engine
